// Putting a fighter at a place, keeping a pair near the fighters' centre and pushing a fighter
// out of the stage's walls.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

enum : uint32_t {
  kChrTouchesStage = 0x1000,  // +540
  kChrNoPushOut = 0x1000,     // +552
};

// The model root at the point, turned to the angle (whole degrees); with apart set a companion
// or set-up object stands 1.0 behind and 0.75 to its team's side.
void ChrPlaceAt(FighterObject* fighter, const SdkVec3* point, int32_t degrees, int32_t apart);
// Each of the two pulled back to within the battle's radius of the fighters' centre.
void ChrKeepNearCentre(FighterObject* fighter, FighterObject* other);
// Pushes the fighter out of the stage's walls (+1488 the push direction, +540 bit 0x1000).
void ChrResolveStageCollision(FighterObject* fighter);
// 1 when the downward ray from the fighter's position meets the stage.
int32_t ChrStageBelow(const FighterObject* fighter);

SDK_EXTERN_C_END
