// What a fighter's attachment items add on a channel: the change to a value, and the status
// sums the vitals read (life bonus and starting damage, regeneration, starting gauge).
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The change of `value` on channel `channel`; 12345.0 and -12345.0 are the channels'
// sentinels. No attachment is equipped yet: every change and sum below is 0.
float AttachScaleByChannel(const FighterObject* fighter, int32_t channel, float value);
// Kind 0 the maximum life bonus, kind 1 the damage at the start of a battle.
float AttachStatusLife(const FighterObject* fighter, int32_t kind);
// Kind 0 and 1: the starting gauge's two terms.
float AttachStatusGauge(const FighterObject* fighter, int32_t kind);
// Per frame: the life regeneration (channel 1) and the gauge regeneration (channel 2).
float AttachSumChannel1(const FighterObject* fighter);
float AttachSumChannel2(const FighterObject* fighter);

SDK_EXTERN_C_END
