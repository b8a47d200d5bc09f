// The text manager's box command: the box's visible characters drawn as glyph quads of the
// font's pages, placed by the bound part's matrix, in the box colour.
#include "sdk/gu.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_handlers.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/draw2d_vertex.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"

namespace {

constexpr uint32_t kPartAlpha = 0x8;
// An image id carries the slot in its upper 16 bits and the font page in its lower ones.
constexpr int32_t kFontImage = kTxtFontSlot << 16;
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Draw2dTextBoxCommand {
  Draw2dCommand head;
  int32_t box;
};
static_assert(sizeof(Draw2dTextBoxCommand) == 12);

// The box colour is 0xRRGGBBAA; the vertices take 0xAABBGGRR.
uint32_t vertex_colour(uint32_t rgba) {
  // For example, 0x11223344 becomes 0x44332211.
  return rgba >> 24 | (rgba >> 8 & 0xFF00) | (rgba << 8 & 0xFF0000) | rgba << 24;
}

}  // namespace

extern "C" {

// Only the index is queued, so the box is drawn with the contents it has when the pass runs.
void Draw2dTextBox(int32_t box, int32_t layer) {
  auto* c = reinterpret_cast<Draw2dTextBoxCommand*>(Draw2dQueue(layer, kDraw2dKindTextBox, sizeof(Draw2dTextBoxCommand)));
  if (c != nullptr) c->box = box;
}

void Draw2dDoTextBox(const Draw2dCommand* command) {
  const int32_t index = reinterpret_cast<const Draw2dTextBoxCommand*>(command)->box;
  const TxtBox* box = TxtGetBox(index);
  if (box == nullptr || box->chars == nullptr) return;
  const TxtBinding* binding = index < static_cast<int32_t>(kTxtBound) ? &GameTxt.bindings[index] : nullptr;
  const LayoutPart* part = binding != nullptr ? binding->part : nullptr;
  // A box without a part keeps its own coordinates.
  const float* m = part != nullptr ? part->matrix : kIdentity;
  uint32_t rgba = box->settings.colour;
  // The part's alpha, the top byte of its colour, replaces the box's: 0xFFFFFFFF with 0x80000000
  // gives 0xFFFFFF80.
  if (part != nullptr && (binding->flags & kPartAlpha) != 0) rgba = (rgba & ~0xFFu) | part->color[0].current >> 24;
  const uint32_t colour = vertex_colour(rgba);
  Draw2dPlace place;
  const float unit[2] = {1.0f, 1.0f}, origin[2] = {0.0f, 0.0f};
  // The matrix does all the placing below, so this place neither turns, scales nor moves.
  Draw2dPlaceInit(&place, 0, unit, origin);
  for (uint32_t i = 0; i < box->capacity; ++i) {
    const TxtChar& c = box->chars[i];
    // Drawn only when the placed flag is set and the hidden flag is clear.
    if (c.kind != kTxtCharacter || (c.flags & (kTxtPlaced | kTxtHidden)) != kTxtPlaced) continue;
    if (c.width <= 0.0f || c.height <= 0.0f || c.font == nullptr) continue;
    // With 128 characters a page, code 300 lies on page 2.
    const int32_t image_id = kFontImage | static_cast<int32_t>(static_cast<uint32_t>(c.code) / c.font->header.per_page);
    const TexImage* image = TexFindImage(image_id);
    if (image == nullptr) continue;
    auto* v = static_cast<Draw2dVertex*>(ge_list_data(gu_list(), kDraw2dCorners * sizeof(Draw2dVertex)));
    // Ends the box instead of skipping one glyph, since each further quad would need the same
    // room.
    if (v == nullptr) return;
    // Applied before the bind, as in Draw2dDoSprite; after the first glyph the mode is unchanged
    // and this returns at once.
    Draw2dApplyMode(kDraw2dDecal);
    TexBind(image_id);
    const float xs[4] = {c.x, c.x, c.x + c.width, c.x + c.width};
    const float ys[4] = {c.y, c.y + c.height, c.y, c.y + c.height};
    const float us[4] = {c.uv[0], c.uv[0], c.uv[2], c.uv[2]};
    const float vs[4] = {c.uv[1], c.uv[3], c.uv[1], c.uv[3]};
    for (int k = 0; k < kDraw2dCorners; ++k) {
      // Elements 0 and 1 are the x axis, 4 and 5 the y axis, 12 and 13 the shift; z is left out.
      // With m[0] = 2, m[4] = 0 and m[12] = 10, an x of 5 lands at 20.
      const float x = xs[k] * m[0] + ys[k] * m[4] + m[12];
      const float y = xs[k] * m[1] + ys[k] * m[5] + m[13];
      // The glyph's UVs are fractions of the page, but these vertices take texels: 0.25 of a
      // 256-wide page is 64.
      Draw2dPutVertex(&v[k], &place, x, y, us[k] * image->width, vs[k] * image->height, colour);
    }
    gu_draw_array(GE_PRIM_TRIANGLE_STRIP, kDraw2dVertexType, kDraw2dCorners, nullptr, v);
  }
}

}  // extern "C"
