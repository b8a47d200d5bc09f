// Where a new shot starts and which way it leaves: the start offset on its anchor, the launch
// angles through its aim anchor, and aiming at a subject inside the kind block's angle ranges.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

void ShotPlaceStart(FighterObject* owner, FighterObject* target, ShotObject* shot, ShotTaskWork* task,
                    const ShotKindParams* block);
void ShotOrientLaunch(FighterObject* owner, FighterObject* target, ShotObject* shot, ShotTaskWork* task,
                      const ShotKindParams* block);
// 1 when the aiming mode may aim at the target: it lies inside the block's angle ranges.
int32_t ShotAcquireTarget(FighterObject* owner, FighterObject* target, ShotObject* shot, ShotTaskWork* task,
                          const ShotKindParams* block);
// 1 when the target's node 4 lies strictly inside the first two limits (above the start) or
// the last two (below), in degrees from the forward direction.
int32_t ShotTargetInCone(ShotObject* shot, FighterObject* owner, FighterObject* target, const SdkVec3* forward,
                         int32_t low_up, int32_t high_up, int32_t low_down, int32_t high_down);
// Points the main matrix at the subject; without an aim anchor where one is needed the launch
// falls back to pitch 0x4000, no yaw.
void ShotAimAtTarget(ShotObject* shot, ShotTaskWork* task, FighterObject* owner, FighterObject* subject,
                     const ShotKindParams* block);
// Heading in degrees of a direction: 90 - atan2(z, x), wrapped to -180..180.
float ShotHeadingOf(const SdkVec3* direction);

SDK_EXTERN_C_END
