// The battle camera as far as the scene's other draws read it: its mode. The camera itself
// (its views, moves and tracking) builds on this record.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct BattleCamera {
  uint32_t words_0[2];
  int32_t mode;  // +8: 10 the pad's orbit
};

// The battle state's current camera, null when there is none.
BattleCamera* BattleCameraCurrent(void);

SDK_EXTERN_C_END
