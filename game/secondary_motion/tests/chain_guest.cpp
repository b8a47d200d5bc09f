#include "chain_guest.h"

#include <bit>
#include <stdexcept>

#include "kelprun/hle.h"

namespace chain_test {

namespace {

constexpr u32 kGetCurrentTick = 0x3F7AD767;

}  // namespace

u32 bits(float value) { return std::bit_cast<u32>(value); }
float from_bits(u32 value) { return std::bit_cast<float>(value); }

ChainGuest::ChainGuest() : guest_(game_chain_calls_program()) {
  // The seed the tables' start-up takes from the clock: tick 0.
  kelprun::register_hle(guest_.runtime(), "sceRtc", kGetCurrentTick,
                        [](kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
                          const u32 tick = ctx.gpr(kelprun::AllegrexContext::kA0);
                          runtime.memory.store32(tick, 0);
                          runtime.memory.store32(tick + 4, 0);
                          ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                        });
  call(symbols::sym_chain_setup, {});
}

u32 ChainGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  if (!guest_.call(function, args, result)) {
    throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text());
  }
  return result;
}

}  // namespace chain_test
