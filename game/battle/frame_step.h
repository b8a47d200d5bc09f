// The battle frame step (group 70 sub-command 7) in its fixed order, after the control pass.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The countdown; per fighter the hit volume timing, the battle counters and the blink; the
// secondary motion; the body push; the fighters' centre and relative directions; the combo
// check. The shots, the motion and ground steps, the stage push-out, the attack, clash and
// melee passes, the two-fighter events and the wireless messages are not run yet.
void BtlFrameStep(void);

SDK_EXTERN_C_END
