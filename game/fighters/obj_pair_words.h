// The two dash words an object's script clears between moves.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// +1264 and +1268 back to 0; nothing for null.
void ObjClearPair(FighterObject* object);

SDK_EXTERN_C_END
