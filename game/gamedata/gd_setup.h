// The set-up of the next battle of a game mode: who fights whom, in which form and loadout,
// on which stage and side, under whose control and with which computer level.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Sets up the next battle of game mode `mode`; with `advance` the battle counter is raised
// first. 1 when the run has no further battle, else 0.
int32_t GdSetupBattle(int32_t mode, int32_t advance);
// The pairing query for two characters; this game answers -1 for every pair.
int32_t GdQueryStub(int32_t first, int32_t second);

SDK_EXTERN_C_END
