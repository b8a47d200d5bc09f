// The fighters' timed states as the HUD and the menu widgets test them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kChrHiddenFromHud = 0x80000000u,  // timed-state flag: the HUD leaves the fighter out
  kChrNoTimedStates = 0x60,         // +528 bits of objects that carry no timed states
};

// 1 when a flag word of entry `entry` (0-4; -1 all five) has a bit of `mask`; 0 for a null
// fighter, an object without timed states or an entry outside 0-4.
int32_t ChrTestTimedState(const FighterObject* fighter, uint32_t mask, int32_t entry);

SDK_EXTERN_C_END
