// Whether a fighter takes part in this battle frame: not removed and not stopped; and whether
// anyone on the field is held.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 1 while the hit-stop or the stop counter runs, or with `withSecond` the second stop.
int32_t BtlIsStopped(const FighterObject* fighter, int32_t withSecond);
// 1 when the fighter is there (status word 0 without 0x80) and not stopped; 0 for null.
int32_t BtlIsActive(const FighterObject* fighter, int32_t withSecond);
// 1 when the tables are ready and a live object without input (+528 0x80000 clear) has a
// positive stop counter.
int32_t BtlAnyStopCounter(void);

SDK_EXTERN_C_END
