// What the 2D handlers share: the 2D (through-mode) vertex, the flip of four UV corners and
// the placing of a point by rotation, scale and offset.
#pragma once

#include <stdint.h>

#include "shared/ge_commands.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Corners in the order left-top, left-bottom, right-top, right-bottom.
enum { kDraw2dCorners = 4 };

struct Draw2dVertex {
  uint16_t u, v;  // texels
  uint32_t colour;
  int16_t x, y;
  uint16_t z;     // 65535
  uint16_t padding;
};
static_assert(sizeof(Draw2dVertex) == 16);

enum : uint32_t {
  kDraw2dVertexType = GE_VERTEX_TEXTURE_16 | GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_16 | GE_VERTEX_THROUGH,
};

// A point's placing: rotated by a 16-bit angle about the origin, then scaled unless both
// scales are 1, then offset.
struct Draw2dPlace {
  float sine, cosine;
  bool rotated, scaled;
  float scale[2];
  float offset[2];
};

// Bit 0 swaps the left and right UV corners, bit 1 the top and bottom ones.
// Swaps corners a and b of four (x, y) or (u, v) pairs.
void Draw2dSwapCorners(float* pairs, int a, int b);
void Draw2dFlipUV(float* uv, uint32_t flip);
void Draw2dPlaceInit(Draw2dPlace* place, uint32_t rotation, const float* scale, const float* offset);
// The placed point written as a vertex with the UV (truncated to 16 bits) and colour.
void Draw2dPutVertex(Draw2dVertex* vertex, const Draw2dPlace* place, float x, float y, float u, float v,
                     uint32_t colour);

SDK_EXTERN_C_END
