// Two points near the arena's edge behind the side-1 fighter, for the goal battles.
#pragma once

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

// Both vectors cleared; with the first fighters of teams 0 and 1, their x set 3 and 4.5
// inside the arena corner on team 1's side (b the nearer to the edge).
void GoalEdgePoints(SdkVec3* a, SdkVec3* b);

SDK_EXTERN_C_END
