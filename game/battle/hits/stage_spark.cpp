/*
 * Spawns the stage spark of a fighter's attack. The attack's state, level and fighter status are
 * checked first, then a ground contact is looked for, and the stage sweep runs only when there is
 * none.
 */
#include "battle/hits/stage_spark.h"

#include "battle/battle_activity.h"
#include "effects/hits/eft_hit_effect.h"
#include "fighters/col_format.h"
#include "fighters/hit_set.h"

namespace {

constexpr uint32_t kStageKinds = 0x7, kStageTouch = 0x20;  // set +0
constexpr uint32_t kNoSpark = 0x8000200;                    // the triangle's flags
constexpr int32_t kStageSpark = 2;

bool may_spark(const FighterObject* f) {
  const HitVolumeSet& s = f->attack_set;
  return (s.state & kStageKinds) != 0 && (s.state & kStageTouch) != 0 && BtlIsActive(f, 1) != 0 &&
         (f->status[kFighterStatus552] & 0x1) == 0 && (s.level == 1 || s.level == 2);
}

}  // namespace

extern "C" {

void BtlSetStageSpark(FighterObject* f) {
  if (f == nullptr || !may_spark(f)) return;
  HitVolumeSet* s = &f->attack_set;
  SdkVec3 point, direction;
  const ColTriangle* part = nullptr;
  // Point and direction come from whichever test succeeded. A sweep that meets something but names
  // no triangle still sparks.
  const bool touched = HitSetFindGroundContact(s, &point, &direction, nullptr) != 0 ||
                       (HitSetStageSweep(s, &point, &direction, &part) != 0 && (part == nullptr || (part->flags & kNoSpark) == 0));
  if (touched) EftSpawnHitEffect(f, nullptr, &point, &direction, s, s->effects[kStageSpark], s->effect_variants[kStageSpark], nullptr);
}

}  // extern "C"
