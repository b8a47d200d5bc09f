// The fighter's model colour: the modulation colour of its body model's GMO object.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Nothing for a fighter without a body model or a model without its GMO object.
void ChrSetModelParam(FighterObject* fighter, const uint32_t* colour);

SDK_EXTERN_C_END
