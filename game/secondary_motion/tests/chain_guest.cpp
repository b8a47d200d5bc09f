/*
 * Registers the clock, then runs the guest's chain setup, so a constructed ChainGuest can take
 * calls; bits and from_bits reinterpret without converting.
 */
#include "chain_guest.h"

#include <bit>

#include "support/clock_at_zero.h"

namespace chain_test {

u32 bits(float value) { return std::bit_cast<u32>(value); }
float from_bits(u32 value) { return std::bit_cast<float>(value); }

ChainGuest::ChainGuest() : GuestEntries(game_chain_calls_program()) {
  test_support::register_clock_at_zero(runtime());
  call(symbols::sym_chain_setup, {});
}

}  // namespace chain_test
