// The battle frame step (group 70 sub-command 7) in its fixed order, after the control pass.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The countdown and the wireless state taken; per fighter the shots' preparation, the hit
// volume timing, the ground probe, the battle counters and the blink; the motion step and the
// ground contact; the secondary motion; the body push; the stage push-out; the fighters'
// centre and relative directions; the attack, clash and melee passes; the combo check; the
// two-fighter events; the held fighters' state sent.
void BtlFrameStep(void);

SDK_EXTERN_C_END
