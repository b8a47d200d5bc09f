// The factors a hit's damage takes from the battle: a running two-fighter event, whether an
// event's finishing hit may land, and the attacker's critical hits.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

struct ShotObject;

// 0.75 while a paired event (kinds 1, 2, 8) runs past its start, else 1.0.
float BtlEventDamageFactor(const FighterObject* attacker);
// Whether the running event lets a hit finish it: kinds 1 and 2 from step 5 (kind 1 only with a
// shot whose flags B have 0x4000000, or for melee), kind 8 from step 29 with the same shot test.
int32_t BtlEventFinishAllowed(const ShotObject* shot);
// 2.0 when a draw of 0-99 is below the attacker's critical chance (channel 14 of 100), with the
// notice 32; else 1.0. Draws once.
float BtlCriticalFactor(FighterObject* attacker);

SDK_EXTERN_C_END
