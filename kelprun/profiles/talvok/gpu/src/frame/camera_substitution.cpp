/*
 * Chooses the view matrix and near plane that draws use in place of the GE's. run_camera_steps
 * updates the follow view, the lean and the override in the shared GpuState, and the other
 * functions only read that state or cache into it, so the steps have to run before a frame's view
 * is asked for.
 */
#include "frame/camera_substitution.h"

#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok {

void run_camera_steps() {
  GpuState& g = gpu_state();
  CameraViews& views = g.views;
  const DrawHooks& hooks = draw_hooks();
  // The frame number is stored before the hook is tried, so later draws of the same frame skip the
  // step even when no hook is installed.
  if (views.follow.on && views.follow_step_frame != g.frame_number) {
    views.follow_step_frame = g.frame_number;
    if (hooks.follow_view_step) hooks.follow_view_step(views.follow);
  }
  ViewLean& lean = live_switches().view_lean;
  if (lean.on && views.lean_step_frame != g.frame_number) {
    views.lean_step_frame = g.frame_number;
    if (hooks.view_lean_step) hooks.view_lean_step(lean);
  }
  CameraOverride& camera = views.override_view;
  if (camera.on && !camera.seeded) {
    camera.seeded = true;
    camera.seed = g.matrices.view_matrix;
    // Without a hook the override simply holds the GE view it was seeded from.
    camera.matrix = camera.seed;
    if (hooks.build_camera_override) hooks.build_camera_override(camera);
  }
}

bool follow_view_in_use() {
  const FollowView& follow = gpu_state().views.follow;
  return follow.on && follow.has_pose;
}

const std::array<float, 12>& view_in_use() {
  const GpuState& g = gpu_state();
  if (follow_view_in_use()) return g.views.follow.matrix;
  if (g.views.override_view.on) return g.views.override_view.matrix;
  return g.matrices.view_matrix;
}

std::array<float, 2> near_plane_override(const std::array<float, 16>& projection) {
  const float c = projection[10], d = projection[14];
  GpuState& g = gpu_state();
  const float n = g.views.follow.near_distance;
  const bool perspective = projection[11] == -1.0f && projection[15] == 0.0f && c < -1.0f && d < 0.0f;
  if (n <= 0 || !perspective) return {c, d};
  NearPlaneCache& cache = g.views.near_plane;
  if (cache.valid && cache.element10 == c && cache.element14 == d && cache.near_distance == n) return cache.answer;
  std::array<float, 2> answer = {c, d};
  // Solves c = -(far + near) / (far - near) and d = -2 * far * near / (far - near) for the planes:
  // c = -2 and d = -3 give near 1 and far 3, and n = 0.5 then yields -1.4 and -1.2.
  const float near = d / (c - 1), far = d / (c + 1);
  if (n < near && near < far) answer = {-(n + far) / (far - n), -2 * n * far / (far - n)};
  cache = {true, c, d, n, answer};
  return answer;
}

}  // namespace talvok
