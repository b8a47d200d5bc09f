// The ten saved player setups of the save record, and putting one into a player's battle
// entry: variant 0 serves players 0 and 1, variant 1 players 2 and 3.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/battle_state.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t { kSaveSetupValueD = 0x20000000, kSaveSetupApplied = 0x100 };

// 1, or 0 for an index outside 0-9.
int32_t SaveStoreSetup(int32_t index, int32_t character0, int32_t character1, int32_t colour0, int32_t colour1,
                       int32_t c0, int32_t c1, uint32_t d0, uint32_t d1, const IdList* names);
int32_t SaveSetSetupExtra(int32_t index, int32_t e0, int32_t e1, int32_t e2, int32_t e3);
void SaveResetSetup(int32_t index);
void SaveResetSetups(void);
// Player 0-3's selected setup into its battle entry and its side's pair name: 1, or 0 when
// none is selected.
int32_t SaveApplySetup(int32_t player);
int32_t SaveUnapplySetup(int32_t player);

SDK_EXTERN_C_END
