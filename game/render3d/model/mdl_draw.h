// The plain draw of a model instance and the empty 3D hook.
#pragma once

#include "render3d/model/model_instance.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Nothing for a hidden instance or one without a model; under the game state's flag 0x100
// the model loses render-state bit 1 (fog, GMO flag 0x2) unless the instance keeps it. Drawn with the identity
// model matrix.
void MdlDrawSimple(ModelInstance* model);
void NullHook3d(ModelInstance* model);

SDK_EXTERN_C_END
