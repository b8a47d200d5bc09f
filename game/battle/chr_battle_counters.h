// The per-frame countdown of a fighter's battle counters (recovery lock, command lock, gauge
// mode lock, protected states, guard recovery) and its frames since the last voice.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The frames since the last voice request after the count; 0 for null.
int32_t ChrTickBattleCounters(FighterObject* fighter);
// The action timer (+1660, seconds) in frames, rounded and never below 0; 0 for null.
int32_t ChrTimerFrames(const FighterObject* fighter);

SDK_EXTERN_C_END
