// A call for every fighter of the battle.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

typedef void (*ChrVisitFn)(FighterObject* fighter, uint32_t user);

// Calls fn(fighter, user) for every object linked in the four team lists, list 0 first and
// each in list order; nothing while the lists are not set up.
void ChrForEach(ChrVisitFn fn, uint32_t user);

SDK_EXTERN_C_END
