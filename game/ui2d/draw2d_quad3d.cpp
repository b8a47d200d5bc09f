/*
 * Draw2dQuad3d copies the corners, UVs and colours into a queued command, and Draw2dDoQuad3d turns
 * them into float vertices during the flush pass. Unlike the sprites, the positions keep a z and
 * are not cut to whole pixels.
 */
#include "ui2d/draw2d_quad3d.h"

#include "sdk/gu.h"
#include "sdk/string.h"
#include "ui2d/draw2d_handlers.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/tex_packs.h"

namespace {

struct Draw2dVertex3d {
  float u, v;
  uint32_t colour;
  float x, y, z;
};
// The GE reads texture, colour and position in this order without gaps: 8 + 4 + 12 bytes.
static_assert(sizeof(Draw2dVertex3d) == 24);

constexpr uint32_t kVertexType = GE_VERTEX_TEXTURE_32F | GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_32F;

}  // namespace

extern "C" {

// Reads 12 corner floats, 8 UV floats and 4 colours; unlike in Draw2dSprite, the UVs may not be
// null.
void Draw2dQuad3d(const float* corners, const float* uvs, const uint32_t* colours, int32_t image, uint32_t mode,
                  int32_t layer) {
  Draw2dCommand* command = Draw2dQueue(layer, kDraw2dKindQuad3d, sizeof(Draw2dQuad3dCommand));
  if (command == nullptr) return;
  auto& q = *reinterpret_cast<Draw2dQuad3dCommand*>(command);
  for (int k = 0; k < 3; ++k) {
    q.offset[k] = 0.0f;
    q.scale[k] = 1.0f;
  }
  memcpy(q.corners, corners, sizeof q.corners);
  memcpy(q.uvs, uvs, sizeof q.uvs);
  memcpy(q.colours, colours, sizeof q.colours);
  q.mode = mode;
  q.image = image;
}

void Draw2dDoQuad3d(const Draw2dCommand* command) {
  const auto& q = *reinterpret_cast<const Draw2dQuad3dCommand*>(command);
  auto* vertices = static_cast<Draw2dVertex3d*>(ge_list_data(gu_list(), kDraw2dCorners * sizeof(Draw2dVertex3d)));
  if (vertices == nullptr) return;
  TexBind(q.image);
  Draw2dApplyMode(q.mode);
  float uv[kDraw2dCorners * 2];
  memcpy(uv, q.uvs, sizeof uv);
  Draw2dFlipUV(uv, q.mode);
  // Scale comes before offset: a coordinate of 2 with scale 3 and offset 1 ends at 7.
  const bool scaled = q.scale[0] != 1.0f || q.scale[1] != 1.0f || q.scale[2] != 1.0f;
  for (int i = 0; i < kDraw2dCorners; ++i) {
    float p[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = q.corners[3 * i + k];
      if (scaled) p[k] *= q.scale[k];
      p[k] += q.offset[k];
    }
    vertices[i] = {uv[2 * i], uv[2 * i + 1], q.colours[i], p[0], p[1], p[2]};
  }
  // The strip's triangles are corners 0, 1, 2 and 1, 2, 3, so the corners must zigzag rather than
  // go round the quad.
  gu_draw_array(GE_PRIM_TRIANGLE_STRIP, kVertexType, kDraw2dCorners, nullptr, vertices);
}

}  // extern "C"
