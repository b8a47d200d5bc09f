#include "battle/btl_cpu_level.h"

#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "gamedata/gd_ai_level.h"

extern "C" int32_t BtlCpuLevel(int32_t player) {
  // Through the game data's routine, so the host's hook on it sees every request.
  int64_t level = GdAiLevel(GameBattle.game_mode, GameBattle.battle_counter);
  if (player >= 0 && player < kPlayerEntries) level += GamePlayerEntries.entries[player].cpu_strength;
  return static_cast<int32_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}
