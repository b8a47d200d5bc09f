// The action triggers of the guard and hit actions: the guard cancel and the counter that an
// attachment grants, and the catch by the opponent's rule; and the small per-fighter answers
// the action layer asks of the battle rules.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Once a frame from the control step, while the action is 24, 32, 33 or 34.
void ChrActionTriggers(FighterObject* fighter);
// 1 in the escapable guard state (action 3 with +532 0x2480) or with the attack set's escape bit.
int32_t ChrCanGaugeEscape(const FighterObject* fighter);
// The entry flags of the fighter's player's battle record; 0 for null or no player.
uint32_t ChrBattleRecordFlags(const FighterObject* fighter);
// The down mark (+556 0x20) for a fighter launched or knocked down.
void ChrMarkDownFlag(FighterObject* fighter);

SDK_EXTERN_C_END
