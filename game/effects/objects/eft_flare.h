// The lens flare: twelve camera-facing glare sprites from a 2 x 2 atlas on a line from near
// the camera's target toward a light, additive, faded by the screen borders and by rules of
// its type. At most one; no task: the flare command creates, adjusts, draws and ends it.
#pragma once

#include <stdint.h>

#include "render3d/image/img_texture.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum { kEftFlareSprites = 12 };

struct EftFlare {
  SdkVec4 position;  // w 1.0
  uint32_t colour;   // alpha 255
  float size;
  int32_t type;  // 0, 1 or 2
  float distances[kEftFlareSprites];
  float scales[kEftFlareSprites];
  int32_t cells[kEftFlareSprites];
  const ImgTexture* const* texture;  // null: nothing is drawn
};
static_assert(__builtin_offsetof(EftFlare, distances) == 28);
static_assert(__builtin_offsetof(EftFlare, cells) == 124);
static_assert(sizeof(EftFlare) == 176);

// The flare while there is one, else null.
EftFlare* EftFlareCurrent(void);
// Replaces any flare; colours 0..1, the size in hundredths. Nothing when no block is free.
void EftFlareCreate(int32_t type, float x, float y, float z, float size, float red, float green, float blue);
void EftFlareDestroy(void);
void EftFlareSetCells(const int32_t* cells);
void EftFlareSetDistances(const float* distances);
void EftFlareScale(const float* factors);
void EftFlareSetTexture(int32_t id, uint32_t dictionary, int32_t entry);
void EftFlareDraw(void);
// w = the length of xyz, and xyz divided by it when not zero.
void EftDirLength(SdkVec4* v);
// out = EftDirLength of (to - from).
void EftDirTo(const SdkVec3* from, const SdkVec3* to, SdkVec4* out);

SDK_EXTERN_C_END
