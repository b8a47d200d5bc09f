// The knock-down flight of a hit fighter.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Sets the fighter's velocity and gravity for its knock-down. No hit records a launch yet: the
// fighter's speeds stay as they are.
void BtlSetupLaunch(FighterObject* fighter);

SDK_EXTERN_C_END
