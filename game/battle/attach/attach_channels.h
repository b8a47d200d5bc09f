// What the attachments every player equips add to a fighter on a channel: the value-table
// sums, the change they make to a value, and the lasting status sums the vitals read.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The sentinels: a fixed yes and no.
#define kAttachYes 12345.0f
#define kAttachNo (-12345.0f)

// The value-table sum over every player's active slots; modes 1 and 2 draw each slot's chance.
float AttachSumChannel(const FighterObject* fighter, int32_t channel, int32_t mode);
// The change of `value` on `channel`, stopping the value at zero; channels 3, 15, 17 and 18
// hand their sentinels (12345, -12345) back unchanged.
float AttachScaleByChannel(const FighterObject* fighter, int32_t channel, float value);
// The lasting status materials' sum on a channel; -1 for no fighter or a companion.
float AttachStatusSum(const FighterObject* fighter, int32_t channel);
// Kind 0 the maximum life bonus, kind 1 the damage at the start of a battle, kind 2 the raw sum.
float AttachStatusLife(const FighterObject* fighter, int32_t kind);
// Kind 0 the starting gauge (at most 3), other kinds the gauge gain's share.
float AttachStatusGauge(const FighterObject* fighter, int32_t kind);
// Per frame: the life regeneration (channel 1) and the gauge regeneration (channel 2).
float AttachSumChannel1(const FighterObject* fighter);
float AttachSumChannel2(const FighterObject* fighter);

SDK_EXTERN_C_END
