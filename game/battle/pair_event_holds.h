// What the two-fighter event steps ask of the event driver: the pair's motion speed, holding
// and releasing the other objects, the pair's stop, and turning one fighter to another.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Fighter A, fighter B and, in kind 8, A's partner run their motions at `speed`; nothing when
// either event slot is empty.
void BtlSetEventMotionSpeed(float speed);
// Every other object of slots 0-11 is held (+552 0x2, marked by +544 0x80); A's partner only in
// the clash. Both answer 1.
int32_t BtlFreezeOthers(void);
int32_t BtlUnfreezeAll(void);
// The pair's movement stopped and the two turned to face each other.
void BtlEventStopPair(void);
// Every other object's stop is saved by slot and its pending stop becomes `value`; the resume
// gives the saved stops back.
void BtlStopOthers(int32_t value);
void BtlResumeOthers(void);

// 0 for a null fighter or opponent and for the current one; else the opponent (+11372) is
// stored and the fighter turns to face it: 1.
int32_t ChrChangeOpponent(FighterObject* fighter, FighterObject* opponent);
// The colour flash from A to B over P frames, n passes (n < 0: one final fade); 0 for null.
int32_t ChrSetColorFlash(FighterObject* fighter, uint32_t a, uint32_t b, int32_t t, int32_t p, int32_t n);

SDK_EXTERN_C_END
