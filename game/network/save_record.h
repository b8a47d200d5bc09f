// The save record at its fixed address.
#pragma once

#include "sdk/types.h"
#include "shared/save_record.h"

SDK_EXTERN_C_BEGIN

extern SaveRecord GameSave;

SDK_EXTERN_C_END
