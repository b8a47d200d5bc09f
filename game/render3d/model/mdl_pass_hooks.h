// The hooks that the model command's pass draw calls: passes 0-7, 100 and 101 each have one,
// which takes the instance and the command's value and leaves both alone.
#pragma once

#include <stdint.h>

#include "render3d/model/model_instance.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

typedef void (*MdlPassHook)(ModelInstance* instance, int32_t value);

// The pass's hook; null for a pass without one (passes 8 and 9 draw flat instead).
MdlPassHook MdlPassHookFor(int32_t pass);

SDK_EXTERN_C_END
