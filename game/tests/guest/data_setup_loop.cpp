// The set-up loop the game-data benchmark times: a run of random battles of game mode 5,
// sub-mode 1, against character 5, `count` battles (below 9999) folded into a checksum.
#include <stdint.h>

#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "gamedata/gd_run_lists.h"
#include "gamedata/gd_setup.h"

extern "C" uint32_t data_bench_setups(uint32_t count) {
  GameBattle.game_sub_mode = 1;
  GameBattle.battle_counter = 0;
  GamePlayerEntries.entries[0].character = 5;
  GdResetModeData(5);
  uint32_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) {
    sum += static_cast<uint32_t>(GdSetupBattle(5, i == 0 ? 0 : 1));
    sum = sum * 31 + static_cast<uint32_t>(GameBattle.stage);
    for (const PlayerEntry& e : GamePlayerEntries.entries) sum = sum * 31 + static_cast<uint32_t>(e.character);
  }
  return sum;
}
