/*
 * Answers 0 throughout; for AttachScaleByChannel that is a change, not the scaled result, so the
 * value stays as it is.
 */
#include "battle/attach_channels.h"

extern "C" {

float AttachScaleByChannel(const FighterObject*, int32_t, float) { return 0.0f; }
float AttachStatusLife(const FighterObject*, int32_t) { return 0.0f; }
float AttachStatusGauge(const FighterObject*, int32_t) { return 0.0f; }
float AttachSumChannel1(const FighterObject*) { return 0.0f; }
float AttachSumChannel2(const FighterObject*) { return 0.0f; }

}  // extern "C"
