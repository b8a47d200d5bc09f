#include "battle/side_flags.h"

#include "battle/battle_state.h"

extern "C" {

int32_t SideFlagSetOf(int32_t player) {
  const uint32_t sides = GameBattle.side_flags;
  if (player == 0 || player == 2) return (sides & 0x4) != 0 ? 1 : 0;
  if (player == 1 || player == 3) return (sides & 0x8) != 0 ? 1 : 0;
  return 0;
}

int32_t ChrSideFlagSet(const FighterObject* fighter) { return fighter == nullptr ? 0 : SideFlagSetOf(fighter->player); }

}  // extern "C"
