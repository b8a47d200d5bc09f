// The save record's items: flag set A marks the items obtained, B the items not yet seen, and
// six slots hold the equipped items.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kSaveItemIds = 479, kSaveItemSlotEmpty = 253 };

// Item ids 0-478 (taken as signed 16-bit); a test outside gives 0, a change does nothing.
int32_t SaveTestItemFlagA(int32_t item);
void SaveSetItemFlagA(int32_t item);
void SaveClearItemFlagA(int32_t item);
int32_t SaveTestItemFlagB(int32_t item);
void SaveSetItemFlagB(int32_t item);
void SaveClearItemFlagB(int32_t item);
// Slots 0-5; the first argument is not used. A slot outside gives 0; a set outside, or of an
// id outside 0-478, stores nothing and gives 0, else the id.
int32_t SaveGetItemSlot(int32_t unused, int32_t slot);
int32_t SaveSetItemSlot(int32_t unused, int32_t slot, int32_t item);
// A new record's items: slots 1-5 and empty, the default items obtained and seen, every
// other id up to 463 new, and flag word 1 cleared.
void SaveResetItems(void);
// The reset value of slot 0-5.
int16_t SaveDefaultItemSlot(int32_t slot);

SDK_EXTERN_C_END
