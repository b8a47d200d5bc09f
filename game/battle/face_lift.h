// The lift of a fighter's model node toward a target height, stepped once a frame.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// No lift is armed yet by the face operations: nothing moves.
void ChrModelLiftTick(FighterObject* fighter);

SDK_EXTERN_C_END
