/*
 * Draw2dSprite copies a quad's whole description into a command, and Draw2dDoSprite draws it when
 * a flush pass reaches its layer. Flipping, rotation, scale and offset are all left to the draw,
 * so the command holds the caller's values unchanged.
 */
#include "ui2d/draw2d_sprite.h"

#include "sdk/gu.h"
#include "sdk/string.h"
#include "ui2d/draw2d_handlers.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/tex_packs.h"

extern "C" {

// The mode goes first: a found picture's bind then leaves the texture's alpha in the
// texture function, which the mode's default would otherwise take away.
void Draw2dDoSprite(const Draw2dCommand* command) {
  const auto& s = *reinterpret_cast<const Draw2dSpriteCommand*>(command);
  auto* vertices = static_cast<Draw2dVertex*>(ge_list_data(gu_list(), kDraw2dCorners * sizeof(Draw2dVertex)));
  if (vertices == nullptr) return;
  Draw2dApplyMode(s.mode);
  TexBind(s.image);
  float uv[kDraw2dCorners * 2];
  memcpy(uv, s.uvs, sizeof uv);
  // Flipped in a local copy, as the command is read-only here; the swaps expect corners in the
  // order top left, bottom left, top right, bottom right.
  Draw2dFlipUV(uv, s.mode);
  Draw2dPlace place;
  Draw2dPlaceInit(&place, s.rotation, s.scale, s.offset);
  for (int i = 0; i < kDraw2dCorners; ++i) {
    Draw2dPutVertex(&vertices[i], &place, s.positions[2 * i], s.positions[2 * i + 1], uv[2 * i], uv[2 * i + 1],
                    s.colours[i]);
  }
  gu_draw_array(GE_PRIM_TRIANGLE_STRIP, kDraw2dVertexType, kDraw2dCorners, nullptr, vertices);
}

void Draw2dSprite(const float* positions, const float* uvs, uint32_t rotation, const uint32_t* colours,
                  int32_t image, uint32_t mode, int32_t layer, float offset_x, float offset_y, float scale_x,
                  float scale_y) {
  // The command is already on its layer when this returns, so every field that Draw2dDoSprite
  // reads has to be filled below.
  Draw2dCommand* command = Draw2dQueue(layer, kDraw2dKindSprite, sizeof(Draw2dSpriteCommand));
  if (command == nullptr) return;
  auto& s = *reinterpret_cast<Draw2dSpriteCommand*>(command);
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
  // Whole turns fall away: 0x14000 becomes 0x4000, a quarter turn.
  s.rotation = static_cast<uint16_t>(rotation);
  s.mode = mode;
  s.image = image;
}

}  // extern "C"
