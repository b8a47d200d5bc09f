// Damage a script deals without a contact (throws and the like).
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// From `attacker` to `defender`: base, with flags 0x10 the combo decay (never below a fifth of
// the base), through the mode's damage rule to the pending damage; unless flags 0x2 the
// defender's combo count and the attacker's combo hits, the score, and unless flags 0x1 the
// reaction count (5 while the attacker has +532 0x8000, else 3).
void BtlScriptedHit(FighterObject* attacker, FighterObject* defender, uint32_t flags, int32_t hits, float base,
                    float decay);

SDK_EXTERN_C_END
