// The gravity of a launch trajectory with hang frames, switched at its top.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// +1352 = +1432 and +560 loses bit 0x4 (the descent gravity no longer pending).
void ChrSwitchGravity(FighterObject* fighter);

SDK_EXTERN_C_END
