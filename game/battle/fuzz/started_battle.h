#pragma once
// The battle calls program as the battle fuzzers start it: the battle started, then the
// fuzzer's own set-up, kept as the start of every input (GuestCall::keep_start). Their guest
// calls stop the run when the guest stops.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "game_battle_calls_program.h"
#include "support/guest_call.h"

// Calls a guest function; a guest that stops ends the run with its error.
inline void battle_call(GuestCall& guest, kelprun::u32 function, std::initializer_list<kelprun::u32> args) {
  kelprun::u32 result = 0;
  if (!guest.call(function, args, result)) {
    std::fprintf(stderr, "the guest stopped: %s\n", guest.runtime().error_text().c_str());
    std::abort();
  }
}

template <typename SetUp>
void start_battle(GuestCall& guest, SetUp set_up) {
  battle_call(guest, recompiled_game_battle_calls::symbols::sym_battle_start, {});
  set_up();
  guest.keep_start();
}

inline void start_battle(GuestCall& guest) {
  start_battle(guest, [] {});
}

// A battle fuzzer's input: the program is loaded and set up by `SetUp` once, then `Input`
// runs the input from that start.
template <void (*SetUp)(GuestCall&), void (*Input)(GuestCall&, const std::uint8_t*, std::size_t)>
int battle_fuzz_input(const std::uint8_t* data, std::size_t size) {
  static GuestCall guest(game_battle_calls_program());
  static const bool started = (SetUp(guest), true);
  static_cast<void>(started);
  Input(guest, data, size);
  return 0;
}
