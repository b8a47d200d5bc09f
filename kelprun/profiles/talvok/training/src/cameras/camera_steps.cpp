/*
 * Ties the host cameras to the GPU's draw hooks, the overlay's feature hooks and the frame steps.
 * Installation starts from fresh camera state, applies the developer switches and then registers
 * callbacks, which do the work later. The callbacks pass the shared GPU matrices and override
 * views to the camera functions, along with the current GPU frame number. Two frame steps turn
 * switches and battle state into requests: one for the free camera, one for the royale's view
 * lean.
 */
#include "cameras/camera_steps.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "kelprun/env.h"
#include "talvok/game_state/game_state.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/gpu_switches.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/training/cinematic.h"
#include "talvok/training/cutscene_audit.h"
#include "talvok/training/host_cameras.h"
#include "talvok/training/view_lean.h"

namespace talvok {
namespace {

// A hook that nobody has set answers false instead of throwing on the call.
bool ask(const std::function<bool()>& hook) { return hook && hook(); }

// A follow parameter's switch within its range; a value that is not a finite number is ignored.
void follow_switch(std::string_view text, double low, double high, double& parameter) {
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  // Stops "nan", "inf" and numbers too large for a double; text without a number parses as 0 and
  // goes on to switch_float.
  if (!std::isfinite(std::strtod(copy.c_str(), nullptr))) return;
  parameter = switch_float(text, static_cast<float>(low), static_cast<float>(high), static_cast<float>(parameter));
}

void read_follow_switches() {
  if (!kelprun::env_begins_with("TALVOK_DEV", '1')) return;
  FollowCamera& c = host_cameras().follow;
  follow_switch(kelprun::env_text("TALVOK_FOLLOW_SMOOTH"), 0.02, 1, c.smoothing);
  follow_switch(kelprun::env_text("TALVOK_FOLLOW_SIDE"), -6, 6, c.side);
  follow_switch(kelprun::env_text("TALVOK_FOLLOW_DISTANCE"), 0.5, 12, c.distance);
  follow_switch(kelprun::env_text("TALVOK_FOLLOW_HEIGHT"), 0.2, 8, c.height);
  follow_switch(kelprun::env_text("TALVOK_FOLLOW_AHEAD"), 0, 10, c.ahead);
  // Turned on last, when the parameters above are already in place.
  if (kelprun::env_text("TALVOK_FOLLOW") == "1") set_follow_camera(gpu_state().views.follow, true);
}

// The free camera follows its live switch: switched on, it takes the game's view again.
void follow_free_camera_switch() {
  // Only a change of the switch acts. Without this memory the seed would be dropped every frame,
  // and an override turned on elsewhere would be switched off again.
  static bool last = false;
  const bool on = live_switches().free_camera;
  if (on == last) return;
  last = on;
  CameraOverride& view = gpu_state().views.override_view;
  view.on = on;
  view.seeded = false;
}

// The view lean is asked for while an online battle royale runs outside re-runs with both
// slots in use; otherwise a lean in place is taken back, except during a royale's re-run.
void request_view_lean(const kelprun::GuestMemory& memory) {
  const HostFeatureHooks& hooks = host_feature_hooks();
  const bool royale = ask(hooks.online_royale_active), rerun = ask(hooks.rollback_resimulating);
  ViewLean& lean = live_switches().view_lean;
  if (royale && !rerun && battle_in_progress(memory)) {
    lean.on = true;
    return;
  }
  // Two cases end here: no lean to take back, or a royale's re-run, which keeps the lean as it
  // stands. A re-run without a royale goes on and drops it.
  if (!lean.on || (rerun && royale)) return;
  GeMatrices& m = gpu_state().matrices;
  // The lean moves only the translation's x and y, so copying these two elements from the uploaded
  // view brings the game's own view back.
  m.view_matrix[9] = m.uploaded_view[9];
  m.view_matrix[10] = m.uploaded_view[10];
  lean = ViewLean{};
}

}  // namespace

void install_camera_steps(kelprun::GuestMemory& memory) {
  // Must come before the switches are read, because they write into this same follow camera.
  reset_host_cameras();
  cinematic_state() = CinematicState{};
  cutscene_audit() = CutsceneAudit{};
  read_follow_switches();
  DrawHooks& hooks = draw_hooks();
  // This and later callbacks hold the memory by reference, so it has to outlive the hooks.
  hooks.in_cinematic = [&memory] { return cinematic_showing(memory, gpu_frame_number()); };
  hooks.build_camera_override = seed_free_camera;
  hooks.follow_view_step = [&memory](FollowView& view) {
    update_follow_camera(memory, view, gpu_state().matrices.view_matrix, gpu_frame_number(),
                         cinematic_showing(memory, gpu_frame_number()));
  };
  hooks.view_lean_step = [&memory](ViewLean& lean) {
    // Looked up at each call, so a hook set after installation is still found. Without one the
    // mask is 0, which gives slot -1.
    const std::function<kelprun::u32()>& mask = host_feature_hooks().local_slot_mask;
    GeMatrices& m = gpu_state().matrices;
    // Reads the uploaded view and writes the working one, so the game's own translation stays
    // available for the next frame and for taking the lean back.
    battle_royale_view_lean(memory, lean, lean_slot_of_mask(mask ? mask() : 0), m.uploaded_view, m.projection_matrix,
                            cinematic_showing(memory, gpu_frame_number()), gpu_frame_number(), m.view_matrix);
  };
  HostFeatureHooks& cameras = host_feature_hooks();
  cameras.follow_camera_on = [] { return gpu_state().views.follow.on; };
  cameras.set_follow_camera = [](bool on) { set_follow_camera(gpu_state().views.follow, on); };
  cameras.follow_camera_realign = realign_follow_camera;
  cameras.follow_smoothing = [] { return host_cameras().follow.smoothing; };
  cameras.follow_camera_smoothing = adjust_follow_smoothing;
  cameras.free_camera_move = [](double right, double up, double forward, double yaw_step, double pitch_step) {
    move_free_camera(gpu_state().views.override_view, right, up, forward, yaw_step, pitch_step);
  };
  cameras.camera_turn = [&memory](double x, double y, double& turned_x, double& turned_y) {
    return camera_relative_direction(memory, gpu_state().views.follow.on, gpu_frame_number(), x, y, turned_x,
                                     turned_y);
  };
  set_frame_step(FrameStepName::cutscene_audit, [&memory](kelprun::Runtime&, const ShownFramebuffer&) {
    CutsceneAuditFeed& feed = gpu_state().cutscene_audit;
    // While the audit is off, its record of the previous frame is left untouched.
    if (!feed.on) return;
    const kelprun::u64 frame = gpu_frame_number();
    // Asked in a statement of its own, before the call that also receives cinematic_state(): the
    // order in which arguments are evaluated is not fixed.
    const bool cinematic = cinematic_showing(memory, frame);
    cutscene_audit_frame(cutscene_audit(), feed, frame, cinematic, cinematic_state(), stdout);
  });
  // This step handles the free camera's switch; the follow camera itself moves in follow_view_step
  // above.
  set_frame_step(FrameStepName::follow_camera, [](kelprun::Runtime&, const ShownFramebuffer&) {
    follow_free_camera_switch();
  });
  set_frame_step(FrameStepName::royale_camera, [&memory](kelprun::Runtime&, const ShownFramebuffer&) {
    request_view_lean(memory);
  });
}

}  // namespace talvok
