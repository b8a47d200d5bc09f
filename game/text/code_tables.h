// The code tables' life: loaded from their pack at boot, freed when the Main thread ends.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Reads "fpack/cmn/1000.fpk", loads both tables into the system heap and closes the pack; a
// missing or short table stops the game. Returns 1.
int CodeLoadTables(void);
void CodeFreeTables(void);

SDK_EXTERN_C_END
