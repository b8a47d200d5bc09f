// The dash speed build-up (channel 17) of a fighter in its dash action, and the computer
// opponent's estimate of it.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// From the control step: builds up the speed of a fighter in action 176.
void AttachDashStep(FighterObject* fighter);
float AttachDashEstimate(FighterObject* fighter);
void AttachDashClear(FighterObject* fighter);

SDK_EXTERN_C_END
