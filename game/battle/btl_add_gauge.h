// Changes of a fighter's special gauge, applied by the next vitals step.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Adds x to the pending gauge change of the fighter (its owner for a companion or a fighter
// sharing its owner's vitals), clamped to -3..3. A gain is scaled by the status slots, by the
// life left and by the attachments, and refused while the team is in gauge mode or locked.
void BtlAddGauge(FighterObject* fighter, float x);

SDK_EXTERN_C_END
