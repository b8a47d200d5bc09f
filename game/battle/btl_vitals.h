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
// Adds n to the pending life change (a negative n restores life); nothing for null.
void BtlAddPendingDamage(FighterObject* fighter, int32_t n);
// Keeping the remaining-life ratio: the maximum recomputed and scaled by x (or set to n), the
// damage following it (not below the floor); the new damage.
int32_t ChrScaleMaxLife(FighterObject* fighter, float x);
int32_t ChrSetMaxLife(FighterObject* fighter, int32_t n);
// Damage = maximum - n within floor..maximum; the pending change dropped.
void ChrSetLife(FighterObject* fighter, int32_t n);
// The fighter's condition bits (+620) within the low 16 bits of the mask; 0 for null.
uint32_t ChrTestCondBits(const FighterObject* fighter, uint32_t mask);

SDK_EXTERN_C_END
