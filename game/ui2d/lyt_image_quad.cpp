/*
 * Draws one image as a quad that can be anchored, rotated, transformed and mirrored. The size is
 * settled first, then four corners are laid out around the anchor, turned, passed through the
 * optional matrix and cut to whole units. Mirroring comes last and exchanges finished corners, so
 * the quad covers the same area. The offset and scale arguments go on to Draw2dSprite untouched.
 */
#include "core/base/math_tables.h"
#include "ui2d/draw2d_sprite.h"
#include "ui2d/draw2d_vertex.h"
#include "ui2d/tex_packs.h"
#include "ui2d/widgets.h"

namespace {

// The side's span from the image's rectangle when it is negative and the image exists.
float side(float given, bool image_exists, const float* uv, int low, int high) {
  // A given of -1 with uv 16 to 80 yields 64. Without an image or uv the negative size ends as 0,
  // and the caller then draws nothing.
  if (given >= 0.0f) return given;
  if (image_exists && uv != nullptr) given = uv[high] - uv[low];
  return given < 0.0f ? 0.0f : given;
}

// Code 1 starts at the origin, 2 ends there, and 0 and 3 centre on it.
void span(uint32_t code, float size, float* low, float* high) {
  switch (code) {
    case 1: *low = 0.0f, *high = size; break;
    case 2: *low = -size, *high = 0.0f; break;
    default: *low = -size / 2.0f, *high = size / 2.0f; break;
  }
}

}  // namespace

extern "C" void LytDrawImageQuad(const float* matrix, int32_t rotation, int32_t image, uint32_t mode,
                                 int32_t layer, const uint32_t* colours, const float* uv, float width,
                                 float height, float x, float y, float scale_x, float scale_y, uint32_t anchor) {
  if ((colours[0] | colours[1] | colours[2] | colours[3]) == 0) return;
  const bool image_exists = TexFindImage(image) != nullptr;
  width = side(width, image_exists, uv, 0, 2);
  height = side(height, image_exists, uv, 1, 3);
  if (width == 0.0f || height == 0.0f) return;
  float x0, x1, y0, y1;
  // Anchor bits 2-3 place x and bits 4-5 place y: 0x14 gives code 1 for both.
  span((anchor >> 2) & 3, width, &x0, &x1);
  span((anchor >> 4) & 3, height, &y0, &y1);
  // Corners 0 left-top, 1 left-bottom, 2 right-top, 3 right-bottom.
  float p[8] = {x0, y0, x0, y1, x1, y0, x1, y1};
  // Degrees become 65536ths of a turn, 90 giving 16384. The 64-bit product keeps large angles from
  // overflowing before the division.
  const int32_t angle = static_cast<int32_t>(int64_t{rotation} * 65536 / 360);
  const float s = rotation != 0 ? MathSin16(angle) : 0.0f;
  const float c = rotation != 0 ? MathCos16(angle) : 1.0f;
  for (int i = 0; i < 4; ++i) {
    float px = p[2 * i], py = p[2 * i + 1];
    if (rotation != 0) {
      const float rx = px * c - py * s;
      py = px * s + py * c;
      px = rx;
    }
    if (matrix != nullptr) {
      const float mx = px * matrix[0] + py * matrix[4] + matrix[12];
      py = px * matrix[1] + py * matrix[5] + matrix[13];
      px = mx;
    }
    // The cast drops the fraction towards zero, so 10.9 becomes 10 and -0.9 becomes 0.
    p[2 * i] = static_cast<float>(static_cast<int32_t>(px));
    p[2 * i + 1] = static_cast<float>(static_cast<int32_t>(py));
  }
  // 1 mirrors left to right, 2 top to bottom, 3 both.
  switch (anchor & 3) {
    case 1: Draw2dSwapCorners(p, 0, 2), Draw2dSwapCorners(p, 1, 3); break;
    case 2: Draw2dSwapCorners(p, 0, 1), Draw2dSwapCorners(p, 2, 3); break;
    case 3: Draw2dSwapCorners(p, 0, 3), Draw2dSwapCorners(p, 1, 2); break;
    default: break;
  }
  const float r[4] = {uv != nullptr ? uv[0] : 0.0f, uv != nullptr ? uv[1] : 0.0f, uv != nullptr ? uv[2] : 1.0f,
                      uv != nullptr ? uv[3] : 1.0f};
  const float corners_uv[8] = {r[0], r[1], r[0], r[3], r[2], r[1], r[2], r[3]};
  Draw2dSprite(p, corners_uv, 0, colours, image, mode, layer, x, y, scale_x, scale_y);
}
