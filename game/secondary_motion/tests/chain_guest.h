#pragma once
#include <array>
#include <initializer_list>

#include "game_chain_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"
#include "support/guest_floats.h"

// The chain code of the game module recompiled, called one at a time; matrices and poses
// pass through the input area.
namespace chain_test {

using kelprun::u32;
using Mat4 = std::array<float, 16>;
namespace symbols = recompiled_game_chain_calls::symbols;

class ChainGuest {
 public:
  static constexpr u32 kArgA = GuestCall::kInput;
  static constexpr u32 kArgB = GuestCall::kInput + 0x100;
  static constexpr u32 kArgC = GuestCall::kInput + 0x200;

  ChainGuest();
  u32 call(u32 function, std::initializer_list<u32> args);
  u32 word(u32 address) { return guest_.runtime().memory.load32(address); }
  void set_word(u32 address, u32 value) { guest_.runtime().memory.store32(address, value); }
  template <std::size_t N>
  std::array<float, N> floats(u32 address) {
    return test_support::read_floats<N>(guest_.runtime().memory, address);
  }
  template <std::size_t N>
  u32 put(u32 address, const std::array<float, N>& values) {
    return test_support::write_floats(guest_.runtime().memory, address, values);
  }

 private:
  GuestCall guest_;
};

u32 bits(float value);
float from_bits(u32 bits);

}  // namespace chain_test
