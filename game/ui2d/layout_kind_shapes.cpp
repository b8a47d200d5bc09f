// Kinds that draw shapes of their own from the part's kind data: the free-form quad (16), the
// free-form polygon (17) and the filled circle (37).
#include "core/base/math_tables.h"
#include "ui2d/draw2d_poly.h"
#include "ui2d/draw2d_sprite.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/draw2d_vertex.h"
#include "ui2d/layout.h"
#include "ui2d/layout_kinds.h"
#include "ui2d/layout_quad.h"
#include "ui2d/tex_packs.h"

namespace {

constexpr uint32_t kLytPolygonDrawn = 0x2000000;
constexpr int32_t kPolygonBits = 2;  // user int: bit 0 points from the link, bit 1 drawn
constexpr int kPolygonPoints = 6;
constexpr int kRingPoints = 16;
constexpr int kCirclePoints = kRingPoints + 2;  // the centre, the ring and its first point again
constexpr float kScreenSize[2] = {480.0f, 272.0f};

// The kind data as an array of (x, y) floats; null when the part has none.
const float* kind_points(const LayoutPart* part) {
  return reinterpret_cast<const float*>(static_cast<uintptr_t>(part->kind_data));
}

void transform(const float* m, float x, float y, float* out) {
  out[0] = x * m[0] + y * m[4] + m[12];
  out[1] = x * m[1] + y * m[5] + m[13];
}

// The polygon's texture corners: fractions of the image (negative ones shifted by 1), flipped
// by the part's flip bits, in texels; the screen picture samples under the polygon with flag
// 0x2000 and is stretched over it otherwise.
void polygon_uvs(const LayoutPart* part, const LayoutPart* source, const float* points, float* uv) {
  const TexImage* image = TexFindImage(part->image);
  const bool screen = part->image == kTexScreenImage;
  for (int i = 0; i < 2 * kPolygonPoints; ++i) {
    if (screen && (part->flags & kLytScreenUnderQuad) != 0) {
      uv[i] = points[i];
      continue;
    }
    float f = source->user_float[i];
    if (f < 0.0f) f += 1.0f;
    const bool flipped = (part->attr & (i % 2 == 0 ? kDraw2dFlipU : kDraw2dFlipV)) != 0;
    if (flipped) f = 1.0f - f;
    const float size = screen ? kScreenSize[i % 2] : image == nullptr ? 1.0f : i % 2 == 0 ? image->width : image->height;
    uv[i] = f * size;
  }
}

}  // namespace

extern "C" {

int LytKindFreeQuad(LayoutPart* part, SeqContext*) {
  const float* offsets = kind_points(part);
  uint32_t colours[kLytCorners];
  LytPartColours(part, colours);
  if (offsets == nullptr || (colours[0] | colours[1] | colours[2] | colours[3]) == 0) return 0;
  float positions[2 * kDraw2dCorners];
  for (int i = 0; i < kDraw2dCorners; ++i) transform(part->matrix, offsets[2 * i], offsets[2 * i + 1], &positions[2 * i]);
  float uv[2 * kDraw2dCorners];
  LytPartScreenUVs(part, TexFindImage(part->image), positions, uv);
  Draw2dFlipUV(uv, part->attr);
  Draw2dSprite(positions, uv, 0, colours, part->image, part->draw_mode, part->layer, 0.0f, 0.0f, 1.0f, 1.0f);
  return 0;
}

// A link that names no part of the current layout draws nothing.
int LytKindFreePolygon(LayoutPart* part, SeqContext*) {
  const int32_t bits = part->user_int[kPolygonBits];
  if ((part->flags & kLytPolygonDrawn) == 0 && (bits & 0x2) == 0) return 0;
  const LayoutPart* source = part;
  if (part->link != -1 && (bits & 0x1) != 0) source = LytGetPart(LytCurrent, part->link);
  const float* local = source != nullptr ? kind_points(source) : nullptr;
  if (local == nullptr) return 0;
  float points[2 * kPolygonPoints];
  uint32_t colours[kPolygonPoints];
  for (int i = 0; i < kPolygonPoints; ++i) {
    transform(part->matrix, local[2 * i], local[2 * i + 1], &points[2 * i]);
    colours[i] = part->color[i == 0 ? 0 : 1].current;
  }
  float uv[2 * kPolygonPoints];
  polygon_uvs(part, source, points, uv);
  Draw2dPolyTex(kPolygonPoints, points, uv, 0, colours, part->image, part->draw_mode, part->layer, 0.0f, 0.0f,
                1.0f, 1.0f);
  return 0;
}

int LytKindCircle(LayoutPart* part, SeqContext*) {
  const float rx = part->user_float[0] * part->scale[0].current / 100.0f;
  const float ry = part->user_float[0] * part->scale[1].current / 100.0f;
  float points[2 * kCirclePoints];
  uint32_t colours[kCirclePoints];
  transform(part->matrix, 0.0f, 0.0f, points);
  colours[0] = part->color[0].current;
  for (int i = 0; i <= kRingPoints; ++i) {
    const int32_t angle = (i % kRingPoints) * (65536 / kRingPoints);
    transform(part->matrix, rx * MathCos16(angle), ry * MathSin16(angle), &points[2 * (i + 1)]);
    colours[i + 1] = part->color[1].current;
  }
  Draw2dPoly(kCirclePoints, points, nullptr, 0, colours, kTexNoImage, part->draw_mode, part->layer, 0.0f, 0.0f,
             1.0f, 1.0f);
  return 0;
}

}  // extern "C"
