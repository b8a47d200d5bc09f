// The set-up of the next battle of a game mode: who fights whom, in which form and loadout,
// on which stage and side, under whose control and with which computer level.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Sets up the next battle of game mode `mode`; with `advance` the battle counter is raised
// first. 1 when the run has no further battle, else 0.
int32_t GdSetupBattle(int32_t mode, int32_t advance);

SDK_EXTERN_C_END
