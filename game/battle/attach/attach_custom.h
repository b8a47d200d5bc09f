// The player-made attachment sets (474, 475, 476 and 478): materials, name, style word and
// the rank their materials' points give.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/battle_state.h"

SDK_EXTERN_C_BEGIN

enum { kAttachCustomSets = 4 };

typedef struct AttachCustomSet {
  uint16_t materials[10];  // +0
  IdList name;             // +20
  uint8_t rank;            // +44: 0-5
  uint8_t pad[3];
  uint32_t style;          // +48: four groups of four bits, each picks a bonus material
} AttachCustomSet;

extern AttachCustomSet AttachCustomSets[kAttachCustomSets];

// The record of 474, 475, 476 or 478; none for other ids.
AttachCustomSet* AttachCustomGet(int32_t id);
AttachCustomSet* AttachCustomSetName(int32_t id, const IdList* name);
AttachCustomSet* AttachCustomSetStyle(int32_t id, uint32_t style);
// A material outside 0-448 (as signed 16-bit) changes nothing; n outside 0-9 the first empty slot.
AttachCustomSet* AttachCustomSetMaterial(int32_t id, int32_t material, int32_t n);
// Rank 0 at 24 points or more, then 19, 14, 10 and 5; 5 below.
AttachCustomSet* AttachCustomRank(int32_t id);
void AttachCustomClear(int32_t id);
void AttachCustomClearPair(void);
// Clears set 478 and empties player 1's slots when player 1 uses it.
void AttachCustomResetEmpty(void);
void AttachCustomDump(const AttachCustomSet* record, int32_t on);

SDK_EXTERN_C_END
