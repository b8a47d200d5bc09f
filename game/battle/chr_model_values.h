// A fighter's values taken from its body model and the stage: the facing and the stage tint.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Facing (+1328) = the body model's yaw as a signed 16-bit angle; +528 gets 0x100. Nothing
// without a model.
void ChrSaveModelValue(FighterObject* fighter);
// With a stage object loaded, its colour word goes to the fighter's model colour (+11040), or
// to that of every object of the team lists for a null fighter.
void ChrTakeStageTint(FighterObject* fighter);

SDK_EXTERN_C_END
