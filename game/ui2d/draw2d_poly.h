// Polygons of the 2D queue: n points drawn as a triangle fan, with or without texture
// coordinates; the points, UVs and colours are copied into the command buffer.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "ui2d/draw2d.h"

SDK_EXTERN_C_BEGIN

struct Draw2dPolyCommand {
  Draw2dCommand head;
  float offset[2];
  float* points;       // n (x, y) pairs
  float* uvs;          // n (u, v) pairs in texels, or null
  uint32_t* colours;   // n colours
  float scale[2];
  uint16_t rotation;
  uint32_t mode;
  int32_t image;
  int32_t count;
};

// Dropped unless the first four points and the offset lie within -4096..4096 (`count` is at
// least 4), or when the copies do not fit.
void Draw2dPolyTex(int32_t count, const float* points, const float* uvs, uint32_t rotation,
                   const uint32_t* colours, int32_t image, uint32_t mode, int32_t layer, float offset_x,
                   float offset_y, float scale_x, float scale_y);
// The same; `uvs` may be null.
void Draw2dPoly(int32_t count, const float* points, const float* uvs, uint32_t rotation, const uint32_t* colours,
                int32_t image, uint32_t mode, int32_t layer, float offset_x, float offset_y, float scale_x,
                float scale_y);

SDK_EXTERN_C_END
