// Drawing a model bone by bone, part by part and mesh by mesh, one pass per material layer
// (and the material's automatic passes), through the display-list writer.
#pragma once

#include <stdint.h>

#include "render3d/gmo/gmo_model.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The result of GmoListEnd.
int GmoDrawModel(GmoModel* model, uint32_t** list_holder, uint32_t* size_holder, uint32_t mode);
// GmoDrawModel in steps: the list opened with the model's state and slots, a bone's
// skinning, morph and colour, one part's meshes drawn with the bone, the list closed.
void GmoDrawBegin(GmoModel* model, uint32_t** list_holder, uint32_t* size_holder, uint32_t mode);
void GmoBoneDrawState(GmoBone* bone, GmoModel* model);
void GmoDrawPart(GmoPart* part, GmoBone* bone, GmoModel* model, uint32_t mode);
int GmoDrawEnd(GmoModel* model);
// Into the graphics library's open list, after its pending matrices; its model matrix is
// written again afterwards (the model's world matrices replaced it on the GE).
void GmoDraw(GmoModel* model);

// Without a subset: world slot 1 the bone's matrix, slot 2 the model's vertex offset (not
// again for the bone set last); with one, the subset picks the skinning matrices.
void GmoSetBoneMatrices(GmoBone* bone, GmoModel* model, const uint32_t* subset, int32_t count);

int32_t GmoMaterialPassCount(const GmoMaterial* material);
// The pass's preset (0x82-0x86) after recording its state; 0 when the pass draws nothing.
uint32_t GmoMaterialPass(const GmoMaterial* material, const GmoModel* model, int32_t pass);
// The same, remembered for consecutive meshes of one material and pass.
uint32_t GmoSelectMaterialPass(const GmoMaterial* material, const GmoModel* model, int32_t pass);

// Copies 16 floats into the layer's own block (made on first use); null frees it.
void GmoLayerSetProjectionMatrix(GmoLayer* layer, const float* matrix);
const float* GmoLayerGetProjectionMatrix(const GmoLayer* layer);
uint32_t GmoMaterialGetDiffuse(const GmoMaterial* material);
uint32_t GmoMaterialGetSpecular(const GmoMaterial* material);
uint32_t GmoMaterialGetAmbient(const GmoMaterial* material);

SDK_EXTERN_C_END
