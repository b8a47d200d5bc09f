// Damage a script deals without a contact (throws and the like).
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// From `attacker` to `defender`: base through the event, counter, power, attachment, stat,
// critical and character factors in single precision (with flags 0x10 the combo decay, never
// below a fifth of the base), a rush's finishing hits, the on-hit materials, then through the
// mode's damage rule into the defender's vitals; unless flags 0x2 the combo counts, the score,
// and unless flags 0x1 the reaction count (5 while the attacker has +532 0x8000, else 3).
void BtlScriptedHit(FighterObject* attacker, FighterObject* defender, uint32_t flags, int32_t hits, float base,
                    float decay);

SDK_EXTERN_C_END
