// A fighter's draw step: the drawing test, the near-camera test that hides a body the camera
// has come too close to, and the model's draw pass.
#pragma once

#include <stdint.h>

#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The translation row of the GMO bone matrix node n maps to; null without a bone.
float* ChrBoneTranslation(ModelInstance* model, int32_t n);
// 1 may be drawn; 0 when a body node is nearer the camera eye than the limit (0.25, or 0.5
// once hidden). Nodes without a bone are skipped.
int32_t ChrCameraNotTooClose(FighterObject* fighter);
// The drawing test and the near-camera test, then the model drawn without a colour.
void ChrDrawHandler(FighterObject* fighter);
// The colour (when given) and the simple or full draw pass; +528 bit 0x40000 marks a model
// the pass did not draw.
void ChrDrawModel(FighterObject* fighter, const uint32_t* colour);

SDK_EXTERN_C_END
