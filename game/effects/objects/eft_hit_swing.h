// The swing sheet that follows a hit: a fixed sheet on the fighter's body node, its edges
// fitted to the character's limb, with per-character rules that hide it or mark the hit for
// the listener scripts instead.
#pragma once

#include <stdint.h>

#include "effects/objects/eft_swing.h"
#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The hit's swing sheet of `fighter` (the hit node `node` goes to the message words where a
// character's rule says so); the sheet, or null when none is made.
EftSwing* EftHitSwing(FighterObject* fighter, int32_t node);
// A two-edge sheet's edge points replaced by the character's pair (x 0.001).
void EftHitSwingEdges(EftSwing* sheet, const FighterObject* fighter);

SDK_EXTERN_C_END
