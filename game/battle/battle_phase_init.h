// The battle state's starts: of a game mode, a match, a round and a restart, and the stage
// counters' reset.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kPhaseModeStart = 0,
  kPhaseMatch = 1,
  kPhaseRound = 2,
  kPhaseRestart = 3
};

// Stage 0-3; the round flags 0x1D000000 survive every stage, and the hit resolver's rule bytes
// and the event state start again. Other stages change only those.
void BtlPhaseInit(int32_t stage);
// Stage record byte +24 := 1, words +28 and +32 := 0.
void BtlResetStageCounters(void);

SDK_EXTERN_C_END
