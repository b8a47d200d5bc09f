/*
 * Passes the fighter on to ChrStageBelow; a null fighter answers 0.
 */
#include "battle/chr_stage_below_at.h"

#include "fighters/chr_placement.h"

extern "C" int32_t ChrStageBelowAt(const FighterObject* fighter, const SdkVec3*, int32_t, int32_t) {
  return fighter != nullptr ? ChrStageBelow(fighter) : 0;
}
