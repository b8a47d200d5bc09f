#include "chain_guest.h"

#include <bit>
#include <stdexcept>

#include "support/guest_clock.h"

namespace chain_test {

u32 bits(float value) { return std::bit_cast<u32>(value); }
float from_bits(u32 value) { return std::bit_cast<float>(value); }

ChainGuest::ChainGuest() : guest_(game_chain_calls_program()) {
  test_support::register_zero_clock(guest_.runtime());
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
