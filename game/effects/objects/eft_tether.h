// The tether: a camera-facing ribbon hung between two bones whose middle lags behind their
// motion and sags with their distance; plain, image-textured or over the screen's picture.
#pragma once

#include <stdint.h>

#include "render3d/image/img_texture.h"
#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kEftTetherHistory = 32, kEftTetherPoints = 30, kEftTetherList = 18 };

// Kind flag bits.
enum : uint32_t {
  kEftTetherScreen = 0x40,
  kEftTetherImage = 0x80,
  kEftTetherRaisedV = 0x200000,
  kEftTetherSheen = 0x400000,
  kEftTetherFixedStep = 0x800000,
  kEftTetherBounceU = 0x1000000,
  kEftTetherNoBones = 0x2000000,
  kEftTetherWithOwner = 0x4000000,
  kEftTetherLeads = 0x8000000,
  kEftTetherStageColour = 0x10000000,
  kEftTetherSurvives = 0x20000000,
  kEftTetherStatusEnd = 0x80000000
};

struct EftTether {
  uint32_t flags;
  int32_t state;
  uint32_t pass_mask;
  FighterObject* owner;
  const ImgTexture* const* texture;
  const SdkMat4* end_a;
  const SdkMat4* end_b;
  int32_t delay;
  int32_t life;  // also the fade timer while fading
  int32_t kill_code;
  int32_t fade_out;
  float strength;
  SdkVec3 history[kEftTetherHistory];  // past middles, newest first
  SdkVec3 points[kEftTetherPoints];
  SdkVec3 offset_a;
  SdkVec3 offset_b;
  const SdkMat4* extra_node;
  SdkVec3 extra_offset;
  float texture_scale;
  float width_a;
  float width_b;
  float distance;
  float sag;
  int32_t lag;  // 1 to 32
  uint32_t colour_a;
  uint32_t colour_b;
};
static_assert(__builtin_offsetof(EftTether, history) == 48);
static_assert(__builtin_offsetof(EftTether, points) == 432);
static_assert(__builtin_offsetof(EftTether, lag) == 852);
static_assert(sizeof(EftTether) == 864);

// Block words: 0 flags, 2 delay, 3 life, 4 fade-out (frames), 8 texture scale, 10-11 widths at
// A and B, 12 sag (f32, hundredths), 13 lag, 14 kill code, 15 node A, 16-18 offset A
// (hundredths), 19 colour A, 20 node B, 21-23 offset B, 24 colour B.
EftTether* EftTetherCreate(FighterObject* owner, ModelInstance* model_a, ModelInstance* model_b, const uint32_t* block);
int EftTetherTask(void* work, uint32_t message);
void EftTetherDraw(EftTether* tether, uint32_t message);
void EftTetherShape(EftTether* tether);

SDK_EXTERN_C_END
