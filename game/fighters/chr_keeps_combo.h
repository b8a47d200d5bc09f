// Whether a fighter that is being hit keeps its attacker's combo going.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 1 while the victim stays in a hold, stun or launch state that keeps the combo alive (also
// while it is out of the frame); 0 for null.
int32_t ChrKeepsCombo(const FighterObject* victim);
// 1 when the fighter's state lets it guard.
int32_t ChrCanGuardState(const FighterObject* fighter);

SDK_EXTERN_C_END
