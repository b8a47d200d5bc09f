#include "battle/side_flags.h"

#include "battle/battle_state.h"

namespace {

// The bit of the player's side: `side0` for players 0 and 2, `side1` for 1 and 3.
int32_t side_bit(int32_t player, uint32_t side0, uint32_t side1) {
  const uint32_t sides = GameBattle.side_flags;
  if (player == 0 || player == 2) return (sides & side0) != 0 ? 1 : 0;
  if (player == 1 || player == 3) return (sides & side1) != 0 ? 1 : 0;
  return 0;
}

}  // namespace

extern "C" {

int32_t SideFlagSetOf(int32_t player) { return side_bit(player, 0x4, 0x8); }
int32_t ChrSideFlagSet(const FighterObject* fighter) { return fighter == nullptr ? 0 : SideFlagSetOf(fighter->player); }
int32_t SideFlagLowSetOf(int32_t player) { return side_bit(player, 0x1, 0x2); }
int32_t ChrSideFlagLowSet(const FighterObject* fighter) {
  return fighter == nullptr ? 0 : SideFlagLowSetOf(fighter->player);
}

}  // extern "C"
