/*
 * Both entry points go through queue and differ only in the kind byte they store. queue checks the
 * input, takes the command and its array copies from the frame's buffer, and links the command
 * once everything fits. Later in the frame a flush pass hands the command to draw, which places
 * each point and sends the fan to the GE. The copies last until Draw2dReset, so callers may reuse
 * their arrays at once.
 */
#include "ui2d/draw2d_poly.h"

#include "sdk/gu.h"
#include "sdk/string.h"
#include "ui2d/draw2d_handlers.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/draw2d_vertex.h"
#include "ui2d/tex_packs.h"

namespace {

constexpr float kDrawingLimit = 4096.0f;  // the GE's 2D space around the screen offset of 2048
// Also the least count accepted, so the range check cannot read past the caller's points; a
// triangle has to repeat a point to be drawn.
constexpr int32_t kCheckedPoints = 4;
constexpr int32_t kMaxPoints = 0x10000;

// Both ends are allowed, and a NaN fails both comparisons, so it drops the polygon.
bool within(float value) { return value >= -kDrawingLimit && value <= kDrawingLimit; }

// The copy of `bytes` from `source` in the command buffer; null when it does not fit.
template <typename T>
T* copy_in(const T* source, uint32_t bytes) {
  auto* copy = static_cast<T*>(Draw2dAlloc(bytes));
  if (copy != nullptr) memcpy(copy, source, bytes);
  return copy;
}

void queue(uint8_t kind, int32_t count, const float* points, const float* uvs, uint32_t rotation,
           const uint32_t* colours, int32_t image, uint32_t mode, int32_t layer, float offset_x, float offset_y,
           float scale_x, float scale_y) {
  if (count < kCheckedPoints || count > kMaxPoints || !within(offset_x) || !within(offset_y)) return;
  for (int32_t i = 0; i < kCheckedPoints; ++i) {
    if (!within(points[2 * i]) || !within(points[2 * i + 1])) return;
  }
  // The count limit keeps these products small: 65536 points need 524288 bytes of pairs. Four
  // points need 32 bytes for each pair array and 16 for the colours.
  const uint32_t pairs = static_cast<uint32_t>(count) * 2 * sizeof(float);
  const uint32_t words = static_cast<uint32_t>(count) * sizeof(uint32_t);
  // Linked last: a command whose copies do not fit, or of no layer, is never drawn.
  auto* command = static_cast<Draw2dCommand*>(Draw2dAlloc(sizeof(Draw2dPolyCommand)));
  float* point_copy = command != nullptr ? copy_in(points, pairs) : nullptr;
  float* uv_copy = point_copy != nullptr && uvs != nullptr ? copy_in(uvs, pairs) : nullptr;
  // Null UVs are a valid input but a failed UV copy is not, so the colours are copied only in the
  // first case or after a good copy. A null here therefore stands for the failure of any step
  // before it.
  uint32_t* colour_copy =
      point_copy != nullptr && (uvs == nullptr || uv_copy != nullptr) ? copy_in(colours, words) : nullptr;
  if (colour_copy == nullptr) return;
  command->kind = kind;
  auto& p = *reinterpret_cast<Draw2dPolyCommand*>(command);
  p.offset[0] = offset_x;
  p.offset[1] = offset_y;
  p.points = point_copy;
  p.uvs = uv_copy;
  p.colours = colour_copy;
  p.scale[0] = scale_x;
  p.scale[1] = scale_y;
  p.rotation = static_cast<uint16_t>(rotation);
  p.mode = mode;
  p.image = image;
  p.count = count;
  Draw2dLink(layer, command);
}

// The picture is bound before the mode, the reverse of Draw2dDoSprite, so a texture function set
// by the mode replaces the one the bind chose. The flip bits have no effect here, as the UVs are
// used as given.
void draw(const Draw2dCommand* command) {
  const auto& p = *reinterpret_cast<const Draw2dPolyCommand*>(command);
  const uint32_t bytes = static_cast<uint32_t>(p.count) * sizeof(Draw2dVertex);
  auto* vertices = static_cast<Draw2dVertex*>(ge_list_data(gu_list(), bytes));
  if (vertices == nullptr) return;
  TexBind(p.image);
  Draw2dApplyMode(p.mode);
  Draw2dPlace place;
  Draw2dPlaceInit(&place, p.rotation, p.scale, p.offset);
  for (int32_t i = 0; i < p.count; ++i) {
    const float u = p.uvs != nullptr ? p.uvs[2 * i] : 0.0f;
    const float v = p.uvs != nullptr ? p.uvs[2 * i + 1] : 0.0f;
    Draw2dPutVertex(&vertices[i], &place, p.points[2 * i], p.points[2 * i + 1], u, v, p.colours[i]);
  }
  // Every triangle shares point 0, so the points must follow the outline in order; five points
  // give three triangles.
  gu_draw_array(GE_PRIM_TRIANGLE_FAN, kDraw2dVertexType, p.count, nullptr, vertices);
}

}  // namespace

extern "C" {

void Draw2dPolyTex(int32_t count, const float* points, const float* uvs, uint32_t rotation,
                   const uint32_t* colours, int32_t image, uint32_t mode, int32_t layer, float offset_x,
                   float offset_y, float scale_x, float scale_y) {
  queue(kDraw2dKindPolyTex, count, points, uvs, rotation, colours, image, mode, layer, offset_x, offset_y, scale_x,
        scale_y);
}

void Draw2dPoly(int32_t count, const float* points, const float* uvs, uint32_t rotation, const uint32_t* colours,
                int32_t image, uint32_t mode, int32_t layer, float offset_x, float offset_y, float scale_x,
                float scale_y) {
  queue(kDraw2dKindPoly, count, points, uvs, rotation, colours, image, mode, layer, offset_x, offset_y, scale_x,
        scale_y);
}

void Draw2dDoPolyTex(const Draw2dCommand* command) { draw(command); }
void Draw2dDoPoly(const Draw2dCommand* command) { draw(command); }

}  // extern "C"
