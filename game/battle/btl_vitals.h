// A fighter's life and special gauge as the HUD reads them. A fighter that shares its owner's
// vitals (+528 bit 0x20) answers with its owner's, or its own when it has no owner.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Maximum life less damage, not below 0.
int32_t BtlLifeLeft(const FighterObject* fighter);
// (max - damage) / max: 1 without damage, 0 when the damage reaches the maximum (or the
// maximum is 0 or less).
float BtlLifeRatio(const FighterObject* fighter);
// The special gauge, at most 3.
float BtlGetGauge(const FighterObject* fighter);

SDK_EXTERN_C_END
