// The per-fighter motion step of the battle frame: the ground points, the start of a fall, the
// fall's gravity, the pose and position, and the body matrix between the feet.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// For a live fighter in play: +1448 cleared, the ground point (x, 0, z) into +1464 (and into
// +1452 while standing), a fall started more than 0.4 above the ground, gravity given to a fall
// without any, the motion rate into +1648, the pose, +1476 up, the position from the model and
// the body matrix's translation at the midpoint of nodes 18 and 21.
void ChrMotionStep(FighterObject* fighter);

SDK_EXTERN_C_END
