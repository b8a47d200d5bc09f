// The special gauge: gains and costs go to the pending change (scaled, with the life-ratio
// bonus), the gauge step applies them; and the gauge mode that spends the gauge over time.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// x to the pending change (within -3..3); a gain is refused while the team spends its gauge.
void BtlAddGauge(FighterObject* fighter, float x);
// 1 while no member of the fighter's team is in gauge mode or has the gauge-mode lock.
int32_t BtlGaugeGainAllowed(const FighterObject* fighter);
// The pending change applied to the block owner's gauge, the gauge mode's end and the notices.
void BtlGaugeStep(FighterObject* fighter);

// m = 1 or 0: the gauge mode (its status slot drains the gauge); nothing while one runs.
void ChrStartGaugeMode(FighterObject* fighter, int32_t m);
void ChrEndGaugeMode(FighterObject* fighter);
void ChrCheckGaugeMode(FighterObject* fighter);

SDK_EXTERN_C_END
