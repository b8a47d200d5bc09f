// Handicaps around a battle: the computer players' strength values and controller kinds, and
// the status slot a mode-3 challenge gives its fighters.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kStrengthOptions = 8 };

// The strength factor of each strength option (pinned, filled at start-up).
extern float CpuStrengthFactors[kStrengthOptions];
void CpuStrengthFactorsInit(void);

// Kind 3 adds `value` to the strength (capped at 255 only), 2 sets it, 1 sets the value
// scaled by the option's factor, 0 sets the controller kind; for player p, or every fighter
// of the team lists for a negative player.
void CpuHandicapSet(int32_t kind, int32_t player, int32_t value);
// In game mode 3, the challenge's status slot on the fighters of its players.
void Mode3Handicaps(void);

SDK_EXTERN_C_END
