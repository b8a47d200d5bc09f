// A fighter's face resources: its animation, pose and mouth resources from the resource
// cache and its own copies of the model's two face images.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Releases each table's entries up to its first empty one (clearing them) and the two images.
void ChrFaceDataFree(FighterObject* fighter);

SDK_EXTERN_C_END
