// Boost mode: a timed power-up whose power factor follows the life curve, whose status slot
// switches the gauge gain off, and whose timer runs down in the control step (at half speed
// while the field is held).
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kChrBoostSideSlotKind = 17 };

// Starts boost mode: the gauge filled, the timer at ten times the duration, the power factor
// and motion speed, and the side's (kind 17) or the fighter's own (kind 18) status slot. 1 when
// started, 0 when already active or for null.
int32_t ChrEnterBoostMode(FighterObject* fighter);
// Ends boost mode (only when active): the boost slots cleared, the power factor and motion
// speed back, the gauge emptied.
void ChrLeaveBoostMode(FighterObject* fighter);
// The control step's tick: an active timer drops by 10 (5 while paused); once below 0 boost
// ends unless the round flags have 0x4 or the timer is paused.
void ChrBoostTick(FighterObject* fighter);
// +684 = 1 unless boost is active.
void ChrRequestBoost(FighterObject* fighter);
// The power factor by the player's entry flags and boost mode (the owner's for a companion),
// stored in +720 and returned; 1.0 for null.
float ChrUpdatePowerScale(FighterObject* fighter);
// Frames of boost: (int)(60 x the curve's duration factor x 1.0, 1.15 or 1.5 by the entry
// flags); 0 for null.
int32_t ChrBoostDuration(const FighterObject* fighter);

SDK_EXTERN_C_END
