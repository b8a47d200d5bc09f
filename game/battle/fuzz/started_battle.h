#pragma once
// The battle calls program as the battle fuzzers start it: the battle started, then the
// fuzzer's own set-up; every input begins from the memory image taken after them. Their
// guest calls stop the run when the guest stops.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "game_battle_calls_program.h"
#include "support/guest_call.h"

template <typename SetUp>
std::vector<kelprun::u8> started_battle_image(GuestCall& guest, SetUp set_up) {
  kelprun::u32 unused = 0;
  guest.call(recompiled_game_battle_calls::symbols::sym_battle_start, {}, unused);
  set_up();
  return guest.image();
}

inline std::vector<kelprun::u8> started_battle_image(GuestCall& guest) {
  return started_battle_image(guest, [] {});
}

// Calls a guest function; a guest that stops ends the run with its error.
inline void battle_call(GuestCall& guest, kelprun::u32 function, std::initializer_list<kelprun::u32> args) {
  kelprun::u32 result = 0;
  if (!guest.call(function, args, result)) {
    std::fprintf(stderr, "the guest stopped: %s\n", guest.runtime().error_text().c_str());
    std::abort();
  }
}
