/*
 * Answers both queries with constants, reading neither the fighter nor the set.
 */
#include "battle/btl_guard_least.h"

extern "C" {

int32_t BtlIsGuarded(const FighterObject*, const HitVolumeSet*) { return 0; }

float AttachDashEstimate(const FighterObject*) { return 0.0f; }

}  // extern "C"
