// The knock-down flight of a hit fighter: an explicit trajectory the attack carried, or a launch
// curve chosen by the reaction kind.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Sets the fighter's velocity and gravity for its knock-down from its last attacker (+11380);
// nothing without one or while a two-fighter event holds the pair in place.
void BtlSetupLaunch(FighterObject* fighter);

SDK_EXTERN_C_END
