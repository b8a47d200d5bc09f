// A fighter's small quantities that the battle rules adjust: the revival state, the penalty
// level, the seven stat modifiers, the usage counter with its scale and cost, and the guard
// meter. A companion object or set-up partner (+528 bits 0x8, 0x20, 0x40) reads its owner's
// modifiers and counter scale and has no penalty level.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kPenaltyTop = 30, kUsageTop = 10000, kStatModTop = 100, kGuardMeterTop = 10000 };

int32_t ChrHasRevival(const FighterObject* fighter);
int32_t ChrSetRevival(FighterObject* fighter);
int32_t ChrClearRevival(FighterObject* fighter);
// Ends the revival: 1 with its effects (the effect, the notice, a third of the maximum life
// back and the voice), 0 in game mode 2 or for null.
int32_t ChrEndRevival(FighterObject* fighter);

int32_t ChrGetPenaltyLevel(const FighterObject* fighter);
int32_t ChrSetPenaltyLevel(FighterObject* fighter, int32_t level);
int32_t ChrAddPenaltyLevel(FighterObject* fighter, int32_t n);
// Kind 0 -0.03 and kind 1 -0.005 per level; 0 below level 1 and for other kinds.
float ChrPenaltyFactor(const FighterObject* fighter, int32_t kind);

// Index 0-6; a null fighter or another index changes nothing and answers 0 (null).
int32_t ChrAddStatMod(FighterObject* fighter, int32_t index, int32_t n);
int32_t ChrGetStatMod(const FighterObject* fighter, int32_t index);
void ChrClearStatMods(FighterObject* fighter);
int16_t* ChrStatModRef(FighterObject* fighter, int32_t index);

int32_t ChrGetUsageCounter(const FighterObject* fighter);
int32_t ChrSetUsageCounter(FighterObject* fighter, int32_t value);
int32_t ChrAddUsageCounter(FighterObject* fighter, int32_t n);
void ChrResetCounter(FighterObject* fighter);
// The damage scale of the counter: 1 + 0.1 per use, at most 3.
float ChrCounterScale(const FighterObject* fighter);
// The gauge a guard cancel costs: 1.5 x min(3, 0.3 + 0.4 per use).
float ChrUsageCost(const FighterObject* fighter);

int32_t ChrGetGuardMeter(const FighterObject* fighter);
// A guarded hit of `value` wears the defender's meter; 1 when the guard breaks.
int32_t ChrDamageGuardMeter(const FighterObject* attacker, FighterObject* defender, int32_t value);
// The per-frame refill after the delay.
void ChrRefillGuardMeter(FighterObject* fighter);

SDK_EXTERN_C_END
