// A fighter's facing taken from its body model.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Facing (+1328) = the body model's yaw as a signed 16-bit angle; +528 gets 0x100. Nothing
// without a model.
void ChrSaveModelValue(FighterObject* fighter);

SDK_EXTERN_C_END
