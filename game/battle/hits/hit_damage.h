// A hit's damage: the base values from the attack and both fighters' factors, and the chain of
// the hit path (events, counters, power, stat modifiers, critical hits, finishers, back
// attacks, combo scale and decay). Every integer x float step is a single-precision product
// truncated toward zero.
#pragma once

#include "battle/hits/hit_context.h"

SDK_EXTERN_C_BEGIN

// Damage and gauge basis from the attack value, the option factors, attack and defense,
// dealt and taken scales, the half response, protected states and the attack's overrides.
void BtlBaseDamage(HitContext* hit);
// The hit path's damage chain on hit->damage, hit->gauge_basis and the reaction word.
void BtlDamageChain(HitContext* hit);

SDK_EXTERN_C_END
