// The numbered set-up steps of a battle: the camera, the players' fighters and partners, the
// stage, the extra scripts and the sound banks.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kSetupCamera = 0,
  kSetupFighter = 1,
  kSetupPartner = 2,
  kSetupStage = 3,
  kSetupExtraScript = 4,
  kSetupSound = 6
};

// Step 0 the camera; 1 player a's fighter (b >= 0: its alternative character b as an extra
// fighter); 2 player a's partner; 3 the stage; 4 extra script a; 6 the sound banks a names.
// Other steps do nothing.
void BtlSetupStep(int32_t step, int32_t a, int32_t b);

SDK_EXTERN_C_END
