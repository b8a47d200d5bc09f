/*
 * Holds the viewer's shared records as function-local statics, each built on first use, so other
 * code can reach them without depending on the order in which globals are initialized.
 */
#include "scene/frame_parts.h"
#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director.h"
#include "talvok/viewer/director_state.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

ViewerState& viewer_state() {
  static ViewerState state;
  return state;
}

// Ten entries let slots 1 to 9 be used as indexes without subtracting one.
std::array<ViewerPreset, 10>& viewer_presets() {
  static std::array<ViewerPreset, 10> presets;
  return presets;
}

CameraMarks& camera_marks() {
  static CameraMarks marks;
  return marks;
}

std::array<FaceSet, 2>& viewer_faces() {
  static std::array<FaceSet, 2> faces;
  return faces;
}

DirectorState& director_state() {
  static DirectorState state;
  return state;
}

ViewerPassShotRequest& pass_shot_request() {
  static ViewerPassShotRequest request;
  return request;
}

ViewerDirectorHooks& viewer_director_hooks() {
  static ViewerDirectorHooks hooks;
  return hooks;
}

CommandLineScene& command_line_scene() {
  static CommandLineScene scene;
  return scene;
}

// Values are assigned over the existing objects, so references taken earlier stay valid and see
// the fresh state. The director hooks are not reset here and stay installed.
void reset_viewer_records() {
  viewer_state() = ViewerState{};
  viewer_presets() = {};
  camera_marks() = CameraMarks{};
  viewer_faces() = {};
  director_state() = DirectorState{};
  pass_shot_request() = ViewerPassShotRequest{};
  command_line_scene() = CommandLineScene{};
  reset_frame_diagnostics();
  forget_director_ready_frames();
}

}  // namespace talvok
