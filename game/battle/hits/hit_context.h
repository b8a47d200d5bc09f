// The working values of one hit resolution, handed from step to step: the two fighters, the
// attack, the shot's hit record (null for melee), the damage and gauge basis, the strength
// level, the reaction word, both result flag words, the effect, and the resolution's switches.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

struct ShotObject;

struct HitContext {
  FighterObject* attacker;
  HitVolumeSet* attack;
  FighterObject* defender;
  const ShotObject* shot;
  int32_t damage;
  int32_t gauge_basis;     // ten-thousandths of a gauge unit
  int32_t level;           // 2, 1, 0 strong to weak; -1 none
  uint32_t word;           // the reaction word
  uint32_t defender_flags;
  uint32_t attacker_flags;
  int32_t effect_id;
  int32_t effect_variant;
  int32_t landed, caught, show_guard_effect, counter, front, restore;
  const SdkVec3* point;     // where the contact happened, for the hit effects
  const SdkVec3* direction;
};
static_assert(sizeof(HitContext) == 80);

SDK_EXTERN_C_END
