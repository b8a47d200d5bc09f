// The ranking fuzzers' shared harness: the recompiled calls program set up once, its RAM put
// back before each input, each call's answer the client's blocks still held.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "game_rank_calls_program.h"
#include "kelprun/hle.h"
#include "kelprun/ram_snapshot.h"
#include "support/guest_call.h"

namespace rank_fuzz {

namespace symbols = recompiled_game_rank_calls::symbols;

inline kelprun::u32 call(GuestCall& guest, kelprun::u32 function, std::initializer_list<kelprun::u32> args) {
  kelprun::u32 result = 0;
  if (!guest.call(function, args, result)) throw std::runtime_error("guest error: " + guest.runtime().error_text());
  return result;
}

// The program after its setup, with the kernel's print and the clock answered.
inline GuestCall& guest() {
  static GuestCall program(game_rank_calls_program());
  static kelprun::RamSnapshot start = [] {
    constexpr kelprun::u32 kPrintf = 0x13A5ABEF;
    kelprun::register_hle(program.runtime(), "SysMemUserForUser", kPrintf,
                          [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                            ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                          });
    test_support::install_game_program_services(program.runtime());
    call(program, symbols::sym_rank_calls_setup, {});
    return kelprun::RamSnapshot(program.runtime().memory);
  }();
  start.restore();
  return program;
}

// Every block the client took must have come back.
inline void expect_no_blocks(kelprun::u32 held) {
  if (held != 0) throw std::runtime_error("the client holds " + std::to_string(held) + " heap blocks after the call");
}

}  // namespace rank_fuzz
