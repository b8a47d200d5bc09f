#include "battle/side_flags.h"

#include "battle/battle_state.h"

extern "C" {

namespace {

// The side's bit of the pair `even` (players 0 and 2) and `odd` (players 1 and 3).
int32_t side_bit(int32_t player, uint32_t even, uint32_t odd) {
  const uint32_t sides = GameBattle.side_flags;
  if (player == 0 || player == 2) return (sides & even) != 0 ? 1 : 0;
  if (player == 1 || player == 3) return (sides & odd) != 0 ? 1 : 0;
  return 0;
}

}  // namespace

int32_t SideFlagSetOf(int32_t player) { return side_bit(player, 0x4, 0x8); }
int32_t SideFlagLowSetOf(int32_t player) { return side_bit(player, 0x1, 0x2); }

int32_t ChrSideFlagSet(const FighterObject* fighter) { return fighter == nullptr ? 0 : SideFlagSetOf(fighter->player); }
int32_t ChrSideFlagLowSet(const FighterObject* fighter) {
  return fighter == nullptr ? 0 : SideFlagLowSetOf(fighter->player);
}

}  // extern "C"
