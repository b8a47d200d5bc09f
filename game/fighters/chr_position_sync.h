// The fighter's position taken from its body model.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The position (+1280) becomes the body model's root position, +528 gets 0x100; nothing
// without a model.
void ChrSyncPositionFromModel(FighterObject* fighter);

SDK_EXTERN_C_END
