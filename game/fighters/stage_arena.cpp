/*
 * Looks up the arena box of the battle's current stage and keeps two adjustable bounds boxes that
 * points are tested against. Arena rows are reached through arena_row, which maps every stage id
 * to a valid row, while the bounds calls ignore a box index other than 0 and 1.
 */
#include "fighters/stage_arena.h"

#include "battle/battle_state.h"
#include "core/base/pin.h"
#include "sdk/fatal.h"

GAME_PIN(ARENA_BOXES) StgArenaBox StgArenaBoxes[kStgArenaRows];
GAME_PIN(STAGE_EFFECT_OBJECT) void* StgEffectPointer;
GAME_PIN(STAGE_BOUNDS) StageBounds GameStageBounds;

namespace {

constexpr int32_t kFirstSpecial = 51, kLastSpecial = 55, kSpecialBase = 50, kFallbackRow = 1;

int32_t arena_row(int32_t stage) {
  // Tested before the range check, which would send these ids to row 1: stage 53 gives row 3.
  if (stage >= kFirstSpecial && stage <= kLastSpecial) return stage - kSpecialBase;
  if (stage < 0 || stage >= kStgArenaRows) return kFallbackRow;
  return stage;
}

bool box_ok(int32_t k) { return k == 0 || k == 1; }

}  // namespace

extern "C" {

const SdkVec3* StgGetArenaCorner(int32_t corner) {
  if (corner != 0 && corner != 1) sdk_fatal_message("arena corner %d is neither 0 nor 1", static_cast<int>(corner));
  const StgArenaBox& box = StgArenaBoxes[arena_row(GameBattle.stage)];
  return corner == 0 ? &box.minimum : &box.maximum;
}

void StgBoundsReset(void) {
  for (int k = 0; k < 2; ++k) {
    GameStageBounds.min[k] = {-13.0f, -5.0f, -13.0f};
    GameStageBounds.max[k] = {13.0f, 13.0f, 13.0f};
  }
}

void StgSetBoundsMax(int32_t k, const SdkVec3* point) {
  // The corner is stored as given, with no ordering against the minimum; if a minimum exceeds its
  // maximum on some axis, StgInBounds finds no point inside.
  if (box_ok(k)) GameStageBounds.max[k] = *point;
}

void StgSetBoundsMin(int32_t k, const SdkVec3* point) {
  if (box_ok(k)) GameStageBounds.min[k] = *point;
}

int32_t StgInBounds(int32_t k, const SdkVec3* p) {
  if (!box_ok(k)) return 0;
  const SdkVec3 &lo = GameStageBounds.min[k], &hi = GameStageBounds.max[k];
  return p->x >= lo.x && p->y >= lo.y && p->z >= lo.z && p->x <= hi.x && p->y <= hi.y && p->z <= hi.z ? 1 : 0;
}

void* StgEffectObject(void) { return StgEffectPointer; }

}  // extern "C"
