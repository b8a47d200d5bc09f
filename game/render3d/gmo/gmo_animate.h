// Animation channels on bones and materials, the settle toward the rest state and the
// rebuild of the bones' matrices, once a frame before drawing.
#pragma once

#include <stdint.h>

#include "render3d/gmo/gmo_model.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum GmoBoneChannel : uint32_t {
  kGmoChannelVisibility = 0x42, kGmoChannelMorphWeights = 0x43, kGmoChannelMatrix = 0x47,
  kGmoChannelTranslation = 0x48, kGmoChannelAnglesZyx = 0x49, kGmoChannelAnglesYxz = 0x4A,
  kGmoChannelQuaternion = 0x4B, kGmoChannelScale1 = 0x4C, kGmoChannelScale2 = 0x4D,
  kGmoChannelMorphIndex = 0x4F, kGmoChannelScale3 = 0xE1,
};
enum GmoMaterialChannel : uint32_t {
  kGmoChannelDiffuse = 0x82, kGmoChannelSpecular = 0x83, kGmoChannelEmission = 0x84,
  kGmoChannelAmbient = 0x85, kGmoChannelReflection = 0x86, kGmoChannelValueA = 0x87,
  kGmoChannelValueB = 0x88, kGmoChannelLayerUv = 0x98,
};
enum GmoAnimateFlags : uint32_t { kGmoSettle = 0x1, kGmoRebuild = 0x2 };

// Blends `count` floats of the channel into the bone with weight w: the first channel of a
// group in a frame replaces the value, later ones blend in by their share of the weight.
void GmoBoneApplyChannel(GmoBone* bone, uint32_t channel, const float* values, int32_t count, float weight);
void GmoBoneSetVisibility(GmoBone* bone, float value);
void GmoMaterialApplyChannel(GmoMaterial* material, uint32_t channel, const float* values, int32_t layer_index,
                             float weight);
void GmoBoneAnimate(GmoBone* bone, GmoModel* model, uint32_t flags);
void GmoUpdate(GmoModel* model, uint32_t flags);
void GmoUpdateAll(GmoModel* model);

SDK_EXTERN_C_END
