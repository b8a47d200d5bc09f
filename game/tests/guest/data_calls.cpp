// Guest entry points that the game-data tests call one at a time: the table fill, the
// resource and pack paths, the computer players' level and the voice pairs.
#include <stdint.h>

#include "battle/battle_state.h"
#include "battle/unlock_flags.h"
#include "core/base/task.h"
#include "gamedata/gd_ai_level.h"
#include "gamedata/gd_flags.h"
#include "gamedata/gd_paths.h"
#include "gamedata/gd_records.h"
#include "gamedata/gd_rewards.h"
#include "gamedata/gd_unlocks.h"
#include "gamedata/gd_requests.h"
#include "gamedata/gd_tables.h"
#include "gamedata/gd_voices.h"
#include "guest_test.h"

extern "C" {

// The float result as its bits.
uint32_t data_unlock_percent(int32_t group) {
  const float value = GdUnlockPercent(group);
  uint32_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Where value list n of the statistic tables lies.
uint32_t data_value_list(int32_t n) { return reinterpret_cast<uint32_t>(GdStats.value_lists[n]); }

void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(GdTablesInit),       reinterpret_cast<const void*>(build_resource_path),
      reinterpret_cast<const void*>(GdBuildPackPath),    reinterpret_cast<const void*>(GdBuildCompactPath),
      reinterpret_cast<const void*>(GdAiLevel),          reinterpret_cast<const void*>(GdVoiceNumber),
      reinterpret_cast<const void*>(GdCharClass),        reinterpret_cast<const void*>(GdCharPickable),
      reinterpret_cast<const void*>(GdEntrySlot),        reinterpret_cast<const void*>(GdPauseRequest),
      reinterpret_cast<const void*>(TaskInit),           reinterpret_cast<const void*>(GdRecordGet),
      reinterpret_cast<const void*>(GdRecordBest),       reinterpret_cast<const void*>(GdRankIndex),
      reinterpret_cast<const void*>(GdRankInit),         reinterpret_cast<const void*>(GdStatValue),
      reinterpret_cast<const void*>(GdInstallTable),     reinterpret_cast<const void*>(GdInstallNameTable),
      reinterpret_cast<const void*>(GdInstallRewardTable), reinterpret_cast<const void*>(GdRewardDraw),
      reinterpret_cast<const void*>(GdRewardForRule),    reinterpret_cast<const void*>(GdRewardForResult),
      reinterpret_cast<const void*>(GdRewardCount),      reinterpret_cast<const void*>(data_unlock_percent),
      reinterpret_cast<const void*>(GdNewGameFlags),     reinterpret_cast<const void*>(UnlockReset),
      reinterpret_cast<const void*>(ProgTestUnlock),     reinterpret_cast<const void*>(ProgSetUnlock),
      reinterpret_cast<const void*>(BtlTestSysFlag),     reinterpret_cast<const void*>(data_value_list),
      reinterpret_cast<const void*>(GdRewardCheck),      reinterpret_cast<const void*>(GdRewardQuery)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
