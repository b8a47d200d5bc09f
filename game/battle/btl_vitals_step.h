// The per-frame vitals step: combo damage, regeneration, the pending life change applied, the
// defeat (or the revival that holds it back), the gauge step and the guard meter.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Nothing for a fighter whose block has no parameter set.
void BtlVitalsStep(FighterObject* fighter);
// The defeat of a fighter whose damage reached its maximum, unless the revival holds it back.
void ChrVitalsDefeat(FighterObject* fighter);

SDK_EXTERN_C_END
