// The save record and the image of it that the last save wrote, at their fixed addresses.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/save_record.h"

SDK_EXTERN_C_BEGIN

extern SaveRecord GameSave;
extern SaveImage GameSaveImage;

// The address of saved setup n (0-9), null outside.
SaveSetupEntry* SaveGetEntry56(int32_t n);

SDK_EXTERN_C_END
