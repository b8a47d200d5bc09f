#pragma once
#include <array>
#include <initializer_list>

#include "game_chain_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_entries.h"

// The chain code of the game module recompiled, called one at a time; matrices and poses
// pass through the input area.
namespace chain_test {

using kelprun::u32;
using Mat4 = std::array<float, 16>;
namespace symbols = recompiled_game_chain_calls::symbols;

class ChainGuest : public test_support::GuestEntries {
 public:
  static constexpr u32 kArgA = GuestCall::kInput;
  static constexpr u32 kArgB = GuestCall::kInput + 0x100;
  static constexpr u32 kArgC = GuestCall::kInput + 0x200;

  ChainGuest();
};

u32 bits(float value);
float from_bits(u32 bits);

}  // namespace chain_test
