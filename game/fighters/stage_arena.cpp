#include "fighters/stage_arena.h"

#include "battle/battle_state.h"
#include "core/base/pin.h"
#include "sdk/fatal.h"

GAME_PIN(ARENA_BOXES) StgArenaBox StgArenaBoxes[kStgArenaRows];

namespace {

constexpr int32_t kFirstSpecial = 51, kLastSpecial = 55, kSpecialBase = 50, kFallbackRow = 1;

int32_t arena_row(int32_t stage) {
  if (stage >= kFirstSpecial && stage <= kLastSpecial) return stage - kSpecialBase;
  if (stage < 0 || stage >= kStgArenaRows) return kFallbackRow;
  return stage;
}

}  // namespace

extern "C" {

const SdkVec3* StgGetArenaCorner(int32_t corner) {
  if (corner != 0 && corner != 1) sdk_fatal_message("arena corner %d is neither 0 nor 1", static_cast<int>(corner));
  const StgArenaBox& box = StgArenaBoxes[arena_row(GameBattle.stage)];
  return corner == 0 ? &box.minimum : &box.maximum;
}

}  // extern "C"
