// The save record at its fixed address.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/save_record.h"

SDK_EXTERN_C_BEGIN

extern SaveRecord GameSave;

enum { kSaveSetups = 10 };

// The address of saved setup n (0-9), null outside.
uint8_t* SaveGetEntry56(int32_t n);

SDK_EXTERN_C_END
