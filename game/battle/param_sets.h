// A fighter's parameter sets (its life, weight and factors by stance) and the set-up and
// resets of its vitals block.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// A parameter set (28 bytes); a table ends at the first set whose base life is not positive.
struct ParamSet {
  int32_t base_life;
  float weight;
  float attack, defense, speed, second_speed;
  int32_t script_value;
};
static_assert(sizeof(ParamSet) == 28);

// The fighter's current set; null for null or without one.
const ParamSet* ChrCurrentParamSet(const FighterObject* fighter);
// Set n, or null when n is not below the count.
ParamSet* ChrParamSet(FighterObject* fighter, int32_t n);
void ChrSelectParamSet(FighterObject* fighter, int32_t n);
// The script value of set n, or of every set for a negative n.
void ChrSetParamWord(FighterObject* fighter, int32_t n, int32_t value);

void ChrVitalsInit(FighterObject* fighter, ParamSet* table);
// Base life (x 1.5 outside tag battles) and the maximum life with the status scale and the
// attachment bonus; the maximum is at least 1.
void ChrRecomputeMaxLife(FighterObject* fighter);
// The round resets of kinds 0-5 (2 leaves the fighter beaten).
void ChrVitalsReset(FighterObject* fighter, int32_t kind);
// Reset kind 5, then the beaten marks cleared.
void ChrVitalsRestart(FighterObject* fighter);

SDK_EXTERN_C_END
