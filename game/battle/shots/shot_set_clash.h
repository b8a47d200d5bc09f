// The attacker's shots against the defender's own attack set: a set that meets ordinary
// shots (a counter) and the guard-testing class of shots against its capsules.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Ordinary shots against a defender's set that meets shots (set +40 bit 0x8000).
int32_t ShotVsCounterSet(FighterObject* attacker, FighterObject* defender);
// Shots of the guard-testing class against the defender's set's capsules.
int32_t ShotVsGuardSet(FighterObject* attacker, FighterObject* defender);

SDK_EXTERN_C_END
