// The ring band: a strip of quads around a circle (a flat ring, a cone or a wall) whose shape
// and strength ease from start to end values over whole frames; plain, textured with an image
// or with the screen's own picture zoomed about the band's centre.
#pragma once

#include <stdint.h>

#include "render3d/image/img_texture.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Kind flag bits.
enum : uint32_t {
  kEftBandScreen = 0x40,
  kEftBandImage = 0x80,
  kEftBandFacesCamera = 0x200000,
  kEftBandCentreEachDraw = 0x800000,
  kEftBandCopyNode = 0x1000000,
  kEftBandCentreFromView = 0x2000000,
  kEftBandStatusEnd = 0x4000000,
  kEftBandCentreKept = 0x20000000
};

enum { kEftBandShape = 4 };  // radius, width, height, height span

struct EftRingBand {
  uint32_t flags;
  uint32_t pass_mask;
  int32_t state;  // 0, 1, 240, 241
  FighterObject* owner;
  float shape[kEftBandShape];
  float shape_speed[kEftBandShape];  // the end values until the first step
  float shape_accel[kEftBandShape];
  SdkMat4 base;
  SdkVec3 centre;
  const SdkMat4* node_matrix;
  SdkVec3 offset;
  int32_t frames;
  float strength;
  float strength_speed;  // the end strength until the first step
  float strength_accel;
  uint32_t draw_repeat;
  uint32_t segments;
  float texture_repeat;  // also the screen picture's zoom
  uint32_t inner_colour;
  uint32_t outer_colour;
  float wave_phase;  // degrees
  float wave_phase_speed;
  const ImgTexture* const* texture;
  int32_t recorded_action;
  int32_t kill_id;
  int32_t kill_code;
};
static_assert(__builtin_offsetof(EftRingBand, base) == 64);
static_assert(__builtin_offsetof(EftRingBand, frames) == 156);
static_assert(__builtin_offsetof(EftRingBand, wave_phase) == 192);
static_assert(sizeof(EftRingBand) == 216);

EftRingBand* EftRingBandCreate(int list, const float* start_shape, const float* end_shape);
int EftRingBandTask(void* work, uint32_t message);
void EftRingBandDraw(EftRingBand* band);

SDK_EXTERN_C_END
