#include "ui2d/draw2d_sprite.h"

#include "core/base/math_tables.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "shared/ge_commands.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/tex_packs.h"

namespace {

constexpr uint16_t kFarDepth = 65535;
constexpr uint32_t kVertexType =
    GE_VERTEX_TEXTURE_16 | GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_16 | GE_VERTEX_THROUGH;

struct Draw2dVertex {
  uint16_t u, v;
  uint32_t colour;
  int16_t x, y;
  uint16_t z;
  uint16_t padding;
};
static_assert(sizeof(Draw2dVertex) == 16);

const Draw2dSpriteCommand& sprite_of(const Draw2dCommand* command) {
  return *reinterpret_cast<const Draw2dSpriteCommand*>(command + 1);
}

// Bit 0 swaps the left and right texture corners, bit 1 the top and bottom ones.
void flip_uvs(float* uv, uint32_t mode) {
  const auto swap = [uv](int a, int b) {
    for (int k = 0; k < 2; ++k) {
      const float t = uv[2 * a + k];
      uv[2 * a + k] = uv[2 * b + k];
      uv[2 * b + k] = t;
    }
  };
  if ((mode & kDraw2dFlipU) != 0) swap(0, 2), swap(1, 3);
  if ((mode & kDraw2dFlipV) != 0) swap(0, 1), swap(2, 3);
}

// The mode goes first: a found picture's bind then leaves the texture's alpha in the
// texture function, which the mode's default would otherwise take away.
void draw_sprite(const Draw2dCommand* command) {
  const Draw2dSpriteCommand& s = sprite_of(command);
  auto* vertices = static_cast<Draw2dVertex*>(ge_list_data(gu_list(), kDraw2dCorners * sizeof(Draw2dVertex)));
  if (vertices == nullptr) return;
  Draw2dApplyMode(s.mode);
  TexBind(s.image);
  float uv[kDraw2dCorners * 2];
  memcpy(uv, s.uvs, sizeof uv);
  flip_uvs(uv, s.mode);
  const float sine = s.rotation != 0 ? MathSin16(s.rotation) : 0.0f;
  const float cosine = s.rotation != 0 ? MathCos16(s.rotation) : 1.0f;
  const bool scaled = s.scale[0] != 1.0f || s.scale[1] != 1.0f;
  for (int i = 0; i < kDraw2dCorners; ++i) {
    float x = s.positions[2 * i];
    float y = s.positions[2 * i + 1];
    if (s.rotation != 0) {
      const float rx = x * cosine - y * sine;
      y = x * sine + y * cosine;
      x = rx;
    }
    if (scaled) {
      x *= s.scale[0];
      y *= s.scale[1];
    }
    Draw2dVertex& v = vertices[i];
    v.u = static_cast<uint16_t>(static_cast<int32_t>(uv[2 * i]));
    v.v = static_cast<uint16_t>(static_cast<int32_t>(uv[2 * i + 1]));
    v.colour = s.colours[i];
    v.x = static_cast<int16_t>(static_cast<int32_t>(x + s.offset[0]));
    v.y = static_cast<int16_t>(static_cast<int32_t>(y + s.offset[1]));
    v.z = kFarDepth;
    v.padding = 0;
  }
  gu_draw_array(GE_PRIM_TRIANGLE_STRIP, kVertexType, kDraw2dCorners, nullptr, vertices);
}

}  // namespace

extern "C" {

void Draw2dSprite(const float* positions, const float* uvs, uint32_t rotation, const uint32_t* colours,
                  int32_t image, uint32_t mode, uint32_t layer, float offset_x, float offset_y, float scale_x,
                  float scale_y) {
  Draw2dCommand* command = Draw2dQueue(layer, draw_sprite, sizeof(Draw2dSpriteCommand));
  if (command == nullptr) return;
  auto& s = *reinterpret_cast<Draw2dSpriteCommand*>(command + 1);
  s.offset[0] = offset_x;
  s.offset[1] = offset_y;
  memcpy(s.positions, positions, sizeof s.positions);
  if (uvs != nullptr) {
    memcpy(s.uvs, uvs, sizeof s.uvs);
  } else {
    memset(s.uvs, 0, sizeof s.uvs);
  }
  s.scale[0] = scale_x;
  s.scale[1] = scale_y;
  memcpy(s.colours, colours, sizeof s.colours);
  s.rotation = static_cast<uint16_t>(rotation);
  s.mode = mode;
  s.image = image;
}

}  // extern "C"
