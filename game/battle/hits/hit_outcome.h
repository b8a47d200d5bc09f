// What a landed or guarded hit leaves on the defender: the trajectory and launch, stun,
// knockback, the camera shake and penalty bits; guard stun and pushback; and the hit-stop
// both fighters freeze for.
#pragma once

#include "battle/hits/hit_context.h"

SDK_EXTERN_C_BEGIN

// The outcome of a landed hit before the notices and event starts: explicit trajectory or
// height, the kind-7 launch with its juggle decay, stun, knockback, shake, penalty and bits.
void BtlHitOutcome(HitContext* hit);
// Guard stun frames (11, 8, 6 by level, plus S +112) and the pushback scaled by level and throw.
void BtlGuardPushback(HitContext* hit);
// The hit-stop of a landed hit, when the camera and the battle allow one.
void BtlHitStopRequest(HitContext* hit);

SDK_EXTERN_C_END
