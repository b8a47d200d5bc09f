// A fighter's motion speed: its rate against normal play and the speed factors applied to it.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The current motion's time step (record +92, float +12) over 1/60; 1.0 without a record.
float BtlMotionRate(const FighterObject* fighter);
// Multiplies the motion's time step by the fighter's speed factors. No factor is set yet:
// the step stays as it is.
void BtlApplyMotionSpeed(FighterObject* fighter);

SDK_EXTERN_C_END
