#pragma once
#include <array>
#include <initializer_list>

#include "game_utils_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"
#include "support/guest_floats.h"

// The utility entries of the game module recompiled, called one at a time; vectors and
// matrices pass through the input area.
namespace utils_test {

using kelprun::u32;
using Vec3 = std::array<float, 3>;
using Mat4 = std::array<float, 16>;
namespace symbols = recompiled_game_utils_calls::symbols;

class UtilsGuest {
 public:
  static constexpr u32 kOut = GuestCall::kInput;
  static constexpr u32 kArgA = GuestCall::kInput + 0x10000;
  static constexpr u32 kArgB = GuestCall::kInput + 0x10100;

  UtilsGuest();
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
  kelprun::Runtime& runtime() { return guest_.runtime(); }
  // sceKernelPowerTick calls so far.
  int power_ticks() const { return power_ticks_; }

 private:
  GuestCall guest_;
  int power_ticks_ = 0;
};

u32 bits(float value);
float from_bits(u32 bits);

}  // namespace utils_test
