// The first steps of a resolution: the defender catching the attack with its own set, a grab
// attack taking the defender, the front test and the defender's escape.
#pragma once

#include "battle/hits/hit_context.h"

SDK_EXTERN_C_BEGIN

enum HitCatchResult { kHitGoesOn = 0, kHitCaught = 1, kHitRefused = 2 };

// A catch by the defender's set or a grab that takes both end the resolution's middle steps
// (kHitCaught); a grab that neither takes nor may strike refuses the contact.
int32_t BtlCatchAndGrab(HitContext* hit);
// Whether the defender faces the attack (within 60 degrees), for attacks with flags B 0x4.
int32_t BtlHitFront(const HitContext* hit);
// 1 when the defender escapes the attack (an attachment, or 0.1875 of gauge).
int32_t BtlHitEscape(HitContext* hit);

SDK_EXTERN_C_END
