// The spark an attack strikes off the stage.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// While the fighter's open attack of level 1 or 2 may touch the stage (+0 a bit of 0x7 and
// 0x20), the fighter active and +552 without 0x1: the stage-spark effect where the set touches
// the ground or its sweep meets a stage triangle without 0x8000200.
void BtlSetStageSpark(FighterObject* fighter);

SDK_EXTERN_C_END
