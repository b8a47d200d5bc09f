#pragma once
#include <array>
#include <initializer_list>

#include "game_utils_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_entries.h"

// The utility entries of the game module recompiled, called one at a time; vectors and
// matrices pass through the input area.
namespace utils_test {

using kelprun::u32;
using Vec3 = std::array<float, 3>;
using Mat4 = std::array<float, 16>;
namespace symbols = recompiled_game_utils_calls::symbols;

class UtilsGuest : public test_support::GuestEntries {
 public:
  static constexpr u32 kOut = GuestCall::kInput;
  static constexpr u32 kArgA = GuestCall::kInput + 0x10000;
  static constexpr u32 kArgB = GuestCall::kInput + 0x10100;

  UtilsGuest();
  // sceKernelPowerTick calls so far.
  int power_ticks() const { return power_ticks_; }

 private:
  int power_ticks_ = 0;
};

u32 bits(float value);
float from_bits(u32 bits);

}  // namespace utils_test
