/*
 * Prepares the recompiled utility program for calls from tests: the constructor registers the
 * clock and power tick handlers first, then runs the guest's setup entry.
 */
#include "utils_guest.h"

#include <bit>
#include <stdexcept>

#include "kelprun/hle.h"
#include "support/clock_at_zero.h"

namespace utils_test {

namespace {

constexpr u32 kPowerTick = 0x090CCB3F;

}  // namespace

u32 bits(float value) { return std::bit_cast<u32>(value); }
float from_bits(u32 value) { return std::bit_cast<float>(value); }

UtilsGuest::UtilsGuest() : GuestEntries(game_utils_calls_program()) {
  test_support::register_clock_at_zero(runtime());
  // The handler captures this, so the object must stay in place while the runtime can call it.
  kelprun::register_hle(runtime(), "sceSuspendForUser", kPowerTick,
                        [this](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                          ++power_ticks_;
                          ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                        });
  call(symbols::sym_utils_setup, {});
}

}  // namespace utils_test
