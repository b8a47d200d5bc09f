// A guarded attack: the just defend, the guard break, chip damage, the guard's gauge basis and
// the guard stun and pushback.
#pragma once

#include "battle/hits/hit_context.h"

SDK_EXTERN_C_BEGIN

enum GuardPathResult { kGuardHolds = 0, kGuardJustDefended = 1, kGuardBrokeIntoHit = 2 };

// A just defend ends the middle steps; a guard broken by a launching or stunning attack goes on
// as a hit with the damage so far.
int32_t BtlGuardPath(HitContext* hit);

SDK_EXTERN_C_END
