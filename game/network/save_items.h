// The save record's item flag sets: A marks the items obtained, B the items not yet seen.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kSaveItemIds = 479 };

// Item ids 0-478 (taken as signed 16-bit); a test outside gives 0, a change does nothing.
int32_t SaveTestItemFlagA(int32_t item);
void SaveSetItemFlagA(int32_t item);
void SaveClearItemFlagA(int32_t item);
int32_t SaveTestItemFlagB(int32_t item);
void SaveSetItemFlagB(int32_t item);
void SaveClearItemFlagB(int32_t item);

SDK_EXTERN_C_END
