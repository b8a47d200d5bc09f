/*
 * Answers from the global options and battle state alone; the fighter argument is ignored, so null
 * is accepted.
 */
#include "fighters/chr_partner_switch.h"

#include "battle/battle_state.h"
#include "core/spine/game_records.h"

extern "C" int32_t ChrPartnerSwitchOn(const FighterObject*) {
  if (GameOptions.partner_switch == 0) return 0;
  const BattleState& b = GameBattle;
  if (b.game_mode == 2 && b.game_sub_mode == 2 && (b.table_index == 0 || b.table_index == 22)) return 0;
  return 1;
}
