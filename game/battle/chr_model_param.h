// The fighter's model colour: the modulation colour of its body model's and its props' GMO
// objects.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Nothing for a fighter without a body model or a model without its GMO object.
void ChrSetModelParam(FighterObject* fighter, const uint32_t* colour);
// The loaded stage's colour as the fighter's model colour, or every listed object's when no
// fighter is given; nothing without a stage object.
void ChrTakeStageTint(FighterObject* fighter);

SDK_EXTERN_C_END
