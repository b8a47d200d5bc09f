#include "utils_guest.h"

#include <bit>
#include <stdexcept>

#include "kelprun/hle.h"
#include "support/guest_clock.h"

namespace utils_test {

namespace {

constexpr u32 kPowerTick = 0x090CCB3F;

}  // namespace

u32 bits(float value) { return std::bit_cast<u32>(value); }
float from_bits(u32 value) { return std::bit_cast<float>(value); }

UtilsGuest::UtilsGuest() : GuestEntries(game_utils_calls_program()) {
  // The seed the tables' start-up takes from the clock: tick 0.
  test_support::register_zero_clock(runtime());
  kelprun::register_hle(runtime(), "sceSuspendForUser", kPowerTick,
                        [this](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                          ++power_ticks_;
                          ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                        });
  call(symbols::sym_utils_setup, {});
}

}  // namespace utils_test
