// The round's clock, its end and winner, the scoring of the ended round and the match's
// decision.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kRoundDraw = 0x10000,
  kRoundTimeOut = 0x20000,
  kRoundUntouched = 0x40000,
  kRoundSideWon = 0x1000,  // << side
  kRoundWinnerBits = 0xF000
};

// k = 0 a tick of the round (1 when it ended this tick); k = 1 only ends camera events.
int32_t BtlRoundTick(int32_t k);
// 1 when the round has ended, its winner (or the draw) written into the round flags.
int32_t BtlCheckRoundEnd(void);
// k = 0 scores the ended round; 1 decides the match (1 when a side has enough rounds); 2 is
// 1 when any fighter has enough rounds. Other k answer 0.
int32_t BtlRoundResult(int32_t k);
// Round flag 0x400 cleared without a camera event; the fog applied again once its owner's
// action has changed.
void BtlCameraEventEnd(void);

SDK_EXTERN_C_END
