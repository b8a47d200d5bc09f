// The codec modules that the boot reading thread loads.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The AV codec (0x300), SAS core (0x301) and ATRAC3plus (0x302) utility modules, in order.
void SndLoadCodecModules(void);

SDK_EXTERN_C_END
