// The six launch curves of the knock-down reaction kinds 5-10: velocity and gravity from the
// attacker's launch angle, the defender's weight and, for kinds 5, 8 and 9, the attacker's combo.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 4800 / (4000 + 800 x weight) of the defender's current parameter set; 1 without a set or
// when the divisor is zero.
float LaunchWeightScale(const FighterObject* defender);

void LaunchCurveA(FighterObject* defender, const FighterObject* attacker, int32_t angle);
void LaunchCurveB(FighterObject* defender, const FighterObject* attacker, int32_t angle);
void LaunchCurveC(FighterObject* defender, const FighterObject* attacker, int32_t angle);
void LaunchCurveD(FighterObject* defender, const FighterObject* attacker, int32_t angle);
void LaunchCurveE(FighterObject* defender, const FighterObject* attacker, int32_t angle);
void LaunchCurveF(FighterObject* defender, const FighterObject* attacker, int32_t angle);

SDK_EXTERN_C_END
