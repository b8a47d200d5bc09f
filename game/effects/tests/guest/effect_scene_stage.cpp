// The effect scenes' checker stage and their view (effect_scene_stage.h).
#include "effect_scene_stage.h"

#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "shared/ge_commands.h"

namespace {

ViewCamera view;

}  // namespace

// A grey checker of 8 x 8 tiles on the ground, drawn first.
void effect_scene_stage(void) {
  constexpr int kTiles = 8;
  constexpr float kTile = 0.75f, kHalf = kTiles * kTile / 2.0f;
  struct Vertex {
    uint32_t colour;
    float x, y, z;
  };
  constexpr int kVertices = kTiles * kTiles * 6;
  auto* v = static_cast<Vertex*>(ge_list_data(gu_list(), kVertices * sizeof(Vertex)));
  if (v == nullptr) return;
  int n = 0;
  for (int i = 0; i < kTiles; ++i) {
    for (int j = 0; j < kTiles; ++j) {
      const uint32_t colour = ((i + j) & 1) != 0 ? 0xFF585048u : 0xFF9A948Cu;
      const float x0 = -kHalf + kTile * static_cast<float>(i), z0 = -kHalf + kTile * static_cast<float>(j);
      const float x1 = x0 + kTile, z1 = z0 + kTile;
      const float corners[6][2] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z0}, {x1, z1}, {x0, z1}};
      for (const auto& c : corners) v[n++] = {colour, c[0], 0.0f, c[1]};
    }
  }
  gu_set_enabled_states(0);
  // The passes keep the texture transform that the frame's earlier draws left: the plain one.
  gu_tex_scale(1.0f, 1.0f);
  gu_tex_offset(0.0f, 0.0f);
  gu_draw_array(GE_PRIM_TRIANGLES, GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_32F, kVertices, nullptr, v);
}

void effect_scene_view(float eye_x, float eye_z) {
  ViewInit(&view, 0);
  view.flags &= ~kViewSmooth;
  view.requested_eye = {eye_x, 1.8f, eye_z, 0.0f};
  view.requested_target = {0.0f, 0.6f, 0.0f, 0.0f};
  view.clear_colour[0] = 40, view.clear_colour[1] = 48, view.clear_colour[2] = 64, view.clear_colour[3] = 255;
  view.flags |= kViewSendClear;
  ViewStep(&view);
}


void effect_scene_view_step(void) { ViewStep(&view); }
