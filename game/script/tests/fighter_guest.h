// The fighter command groups' guest (guest/fighter_cmds_calls.cpp) on the two test fighters:
// started once (no files: every open fails), its memory put back before each program;
// programs assembled from the families' forms. r2 and r3 fighters 0 and 1, r4 the battle
// state, r5 fighter 0's parameter table, r6 64 zeroed scratch bytes, r7 the object slot table, r8 the list of further
// team members a run asks for, r12 a chain owner of fighter 1 (chain 0 with three joints), r13 a zeroed shot record.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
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

// A further member of a team list for one run: its team and character.
struct Member {
  u32 team;
  u32 character;
};

class FighterGuest {
 public:
  FighterGuest();
  ScriptRun run(const std::string& source, u32 frames = 1, std::span<const Member> members = {});
  kelprun::Runtime& runtime() { return guest_.runtime(); }

 private:
  GuestCall guest_;
  std::vector<std::string> printed_;
  std::optional<kelprun::RamSnapshot> start_;
};

// The one guest the tests of a binary share.
FighterGuest& guest();

float as_float(u32 word);
u32 float_bits(float value);

// A number in a program's source.
inline std::string num(int64_t v) { return std::to_string(v); }
// r11: the player entries (a test program links them where it likes, not at their fixed address).
std::string entries();
// The word a program stores after a row, to show that the row let it go on.
constexpr u32 kMarker = 0x600D;
// r19 before a row that should leave it.
constexpr u32 kNone = 0x1234;

// The globals of a body that ended after `frames` frames (a failure, and `count` zeros, when
// it stopped).
std::vector<u32> globals_of(const std::string& body, u32 frames = 1, u32 count = 16);

// Each row, one line (a form and its operands, maybe words behind), followed by a marker
// that must run; and the rows cover every form of the groups (but the subs left out). The
// prelude runs before each row.
void check_row_lengths(const std::set<u32>& groups, std::span<const char* const> rows,
                       const std::set<u32>& subs_left_out = {}, const std::string& prelude = "");

// Each line stops the game with the reason in the fatal line, and that line names the group
// ("group N") when `group` is not 0.
struct Fault {
  const char* line;
  const char* reason;
};
void check_faults(std::initializer_list<Fault> faults, u32 group);

}  // namespace fighter_guest
