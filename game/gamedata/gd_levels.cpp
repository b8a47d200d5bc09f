/*
 * Turns a signed table byte into a level: -1 gives 0, 4 gives 80, and 15 gives 256, cut to 255.
 */
#include "gamedata/gd_levels.h"

#include "gamedata/gd_data.h"

extern "C" {

int32_t GdLevelFromDifficulty(int32_t d, int32_t s) {
  if (d < 0 || d >= kGdDifficulties || s < 0 || s >= kGdDifficultySteps) return 0;
  const int32_t byte = kGdDifficultyLevels[d][s];
  if (byte < -1) return 0;
  const int32_t level = byte * 16 + 16;
  return level > 255 ? 255 : level;
}

}  // extern "C"
