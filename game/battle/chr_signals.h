// The signals effect scripts and tasks listen to: a fighter's event code to every effect
// model callback, and a battle event posted to all tasks.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The owner word and the two context words set, then the code to every effect slot; the
// last value is not used.
void ChrSignalEvent(FighterObject* fighter, uint32_t a, uint32_t b, uint32_t code, uint32_t value);
// The notice {code, player} in the message block, then message 0x4000 to all tasks.
void BtlBroadcastNotice(int32_t code, int32_t player);
// The message block {a, b, c, 0, 0}, then message 0x200 to all tasks.
void BtlPostEvent(int32_t a, int32_t b, int32_t c);
// The notification points of an action commit (each stage, and its end) and of the state
// reset: nothing listens, each answers 1.
int32_t ChrCommitNotify(FighterObject* fighter, int32_t action, int32_t other, int32_t stage);
int32_t ChrCommitDoneNotify(FighterObject* fighter);
int32_t ChrResetNotify(FighterObject* fighter);

SDK_EXTERN_C_END
