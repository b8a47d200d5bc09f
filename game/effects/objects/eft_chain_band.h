// The chain band: a band along a chain of a fighter's model nodes (a tail, a scarf, an aura
// along an arm), one point per node, a Catmull-Rom spline through them, of constant or
// tapered width, facing the camera or turning with the nodes; flat or textured, with an
// optional second textured pass over its last part. Its task comes from the main heap.
#pragma once

#include <stdint.h>

#include "render3d/image/img_texture.h"
#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum EftChainBandFlag : uint32_t {
  kEftChainAskFade = 0x20000,
  kEftChainAskEnd = 0x40000,
  kEftChainSurvives = 0x80000,
  kEftChainNotDrawn = 0x200000,
  kEftChainPingPong = 0x400000,
  kEftChainTextured = 0x800000,
  kEftChainFacing = 0x1000000,
  kEftChainSecondPass = 0x4000000,
  kEftChainTaper = 0x8000000,
  kEftChainAnswers = 0x10000000,
};

struct EftChainNode {
  const SdkMat4* matrix;
  SdkVec3 point;
};

struct EftChainBand {
  uint32_t flags;
  uint32_t pass_mask;
  int32_t state;
  FighterObject* owner;
  int32_t owner_id;
  ModelInstance* model;
  const SdkMat4* root_matrix;
  SdkVec3 root_point;
  float half_width;
  int32_t subdivisions;
  int32_t nodes;  // J
  const ImgTexture* const* texture_1;
  const ImgTexture* const* texture_2;
  float texture_rate;
  uint32_t base_colour;
  uint32_t colour;
  int32_t life;
  int32_t kill_code;
  int32_t fade_in;
  int32_t fade_out;
  float strength;
  float strength_step;
  int32_t split;
  int32_t taper_first;
  float taper_factor_1;
  int32_t taper_last;
  float taper_factor_2;
  int32_t total;  // T = s J + 1
  SdkVec3* spline_positions;  // the start of the heap block
  SdkVec3* spline_angles;
  SdkVec3* node_positions;
  SdkVec3* node_angles;
  float* weights;
  EftChainNode* entries;
};

EftChainBand* EftChainBandCreate(FighterObject* owner, ModelInstance* model, const uint32_t* block,
                                 const uint32_t* nodes);
int EftChainBandTask(void* work, uint32_t message);
void EftChainBandUpdate(EftChainBand* c);
void EftChainBandDraw(EftChainBand* c);
void EftChainBandStripTextured(EftChainBand* c);
void EftChainBandStripFlat(EftChainBand* c);
void EftChainBandStripSecond(EftChainBand* c);
// Factors of 1, 1, 1, 1 bring the base colour back; others scale its channels.
void EftChainBandTint(EftChainBand* c, const float* factors);
void EftChainBandRelease(EftChainBand* c);

SDK_EXTERN_C_END
