// Drawing a model instance: the plain draw, the draw in the instance's draw order with the
// state its part tags ask for, and the two alternative draws.
#pragma once

#include <stdint.h>

#include "render3d/model/model_instance.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Nothing for a hidden instance or one without a model; under the game state's flag 0x100
// the model loses render-state bit 1 (fog, GMO flag 0x2) unless the instance keeps it. Drawn with the identity
// model matrix.
void MdlDrawSimple(ModelInstance* model);
void NullHook3d(ModelInstance* model);

void MdlDraw(ModelInstance* instance);
// 1 when drawn, 0 for an instance kept out of the alternative draws or without a model.
int32_t MdlDrawNoCull(ModelInstance* instance);
int32_t MdlDrawFlat(ModelInstance* instance);
// Hidden parts' bones made invisible, then the model drawn; 0 when the list overflowed.
int32_t MdlDrawGmo(ModelInstance* instance);
void MdlPartMaterialState(GmoModel* model, GmoPart* part, const ModelPartRecord* record);
// The current view's view matrix, or the unit matrix without a current view.
float* MdlViewMatrixOrUnit(void);

SDK_EXTERN_C_END
