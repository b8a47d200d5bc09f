/*
 * Draw2dPlaceInit works out the sine, cosine and scale test once per command, and Draw2dPutVertex
 * then applies them to each point.
 */
#include "ui2d/draw2d_vertex.h"

#include "core/base/math_tables.h"

namespace {

constexpr uint16_t kFarDepth = 65535;

}  // namespace

extern "C" {

void Draw2dSwapCorners(float* pairs, int a, int b) {
  for (int k = 0; k < 2; ++k) {
    const float t = pairs[2 * a + k];
    pairs[2 * a + k] = pairs[2 * b + k];
    pairs[2 * b + k] = t;
  }
}

void Draw2dFlipUV(float* uv, uint32_t flip) {
  // Corners 0 and 1 are the left edge, 2 and 3 the right: u values 0, 0, 64, 64 become 64, 64, 0,
  // 0.
  if ((flip & 1) != 0) Draw2dSwapCorners(uv, 0, 2), Draw2dSwapCorners(uv, 1, 3);
  if ((flip & 2) != 0) Draw2dSwapCorners(uv, 0, 1), Draw2dSwapCorners(uv, 2, 3);
}

void Draw2dPlaceInit(Draw2dPlace* place, uint32_t rotation, const float* scale, const float* offset) {
  const int32_t angle = static_cast<int32_t>(rotation & 0xFFFF);
  place->rotated = angle != 0;
  place->sine = place->rotated ? MathSin16(angle) : 0.0f;
  place->cosine = place->rotated ? MathCos16(angle) : 1.0f;
  place->scaled = scale[0] != 1.0f || scale[1] != 1.0f;
  place->scale[0] = scale[0];
  place->scale[1] = scale[1];
  place->offset[0] = offset[0];
  place->offset[1] = offset[1];
}

// The order is rotation, scale, offset: (10, 0) after a quarter turn is (0, 10), scaled by (2, 3)
// it is (0, 30), and an offset of (100, 50) puts it at (100, 80).
void Draw2dPutVertex(Draw2dVertex* vertex, const Draw2dPlace* place, float x, float y, float u, float v,
                     uint32_t colour) {
  if (place->rotated) {
    const float rx = x * place->cosine - y * place->sine;
    y = x * place->sine + y * place->cosine;
    x = rx;
  }
  if (place->scaled) {
    x *= place->scale[0];
    y *= place->scale[1];
  }
  // The step through int32_t keeps negative values defined, since a direct cast from a negative
  // float to an unsigned type is not; -1 wraps to 65535.
  vertex->u = static_cast<uint16_t>(static_cast<int32_t>(u));
  vertex->v = static_cast<uint16_t>(static_cast<int32_t>(v));
  vertex->colour = colour;
  vertex->x = static_cast<int16_t>(static_cast<int32_t>(x + place->offset[0]));
  vertex->y = static_cast<int16_t>(static_cast<int32_t>(y + place->offset[1]));
  vertex->z = kFarDepth;
  vertex->padding = 0;
}

}  // extern "C"
