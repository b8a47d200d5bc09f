// Whether a fighter's pair (the fighter and its tag partner) stands stopped.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// 1 when the fighter or its partner waits on a held partner (+528 0x400000) or is stopped;
// 0 for null.
int32_t ChrPairStopped(const FighterObject* fighter);

SDK_EXTERN_C_END
