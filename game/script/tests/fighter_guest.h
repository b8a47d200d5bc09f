// The fighter command groups' guest (guest/fighter_cmds_calls.cpp) on the two test fighters:
// started once (no files: every open fails), its memory put back before each program;
// programs assembled from the families' forms. r2 and r3 fighters 0 and 1, r4 the battle
// state, r5 fighter 0's parameter table, r6 64 zeroed scratch bytes, r7 the object slot table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kelprun/ram_snapshot.h"
#include "support/guest_call.h"
#include "talvok/seq_asm/seq_asm.h"

namespace fighter_guest {

using kelprun::u32;

struct ScriptRun {
  bool ended = false;     // false: the game stopped
  std::string stop_line;  // the fatal line when it stopped
  std::vector<u32> globals;
};

const std::vector<talvok::seq_asm::CommandForm>& forms();

// A one-thread program of `globals` words around `body`, ended by end_thread.
std::string program(const std::string& body, u32 globals = 16);

class FighterGuest {
 public:
  FighterGuest();
  ScriptRun run(const std::string& source, u32 frames = 1);
  kelprun::Runtime& runtime() { return guest_.runtime(); }

 private:
  GuestCall guest_;
  std::vector<std::string> printed_;
  std::optional<kelprun::RamSnapshot> start_;
};

}  // namespace fighter_guest
