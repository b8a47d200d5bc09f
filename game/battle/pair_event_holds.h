// What the two-fighter event steps ask of the event driver: the pair's motion speed, holding
// and releasing the other fighters, the pair's stop, and turning one fighter to another.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The event driver keeps no holds yet: these change nothing.
void BtlSetEventMotionSpeed(float speed);
void BtlFreezeOthers(void);
void BtlEventStopPair(void);
void BtlResumeOthers(void);
void BtlUnfreezeAll(void);
void BtlStopOthers(void);

// 0 for a null fighter or opponent and for the current one; else the opponent (+11372) is
// stored and the fighter turns to face it: 1.
int32_t ChrChangeOpponent(FighterObject* fighter, FighterObject* opponent);
// The colour flash from A to B over P frames, n passes (n < 0: one final fade); 0 for null.
int32_t ChrSetColorFlash(FighterObject* fighter, uint32_t a, uint32_t b, int32_t t, int32_t p, int32_t n);

SDK_EXTERN_C_END
