/*
 * Carries out requests that change the scene or record it: a new cast, a camera mark, a pass shot.
 * They mostly write shared viewer state and leave the work to the code that reads it, calling
 * links and hooks only where these are set. set_camera_mark depends on camera_look_pose for the
 * pose it stores.
 */
#include <cmath>
#include <cstdio>
#include <iostream>

#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director_state.h"
#include "talvok/viewer/viewer_files.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

void reload_viewer_scene(const std::string& first, const std::string& second) {
  ViewerState& viewer = viewer_state();
  viewer.character = first;
  // The same character given twice is stored as a single one, with character2 empty.
  viewer.character2 = second == first ? std::string() : second;
  viewer.move_playing = false;
  viewer.leave_requested = true;
  if (director_state().running && viewer_director_hooks().stop_director) {
    viewer_director_hooks().stop_director("another battle");
  }
}

// Returns the eye position followed by a point it looks at. The point lies on the view line, as
// far out as the actors' midpoint raised by 1, or (0, 1, 0) unless both poses are known.
std::array<float, 6> camera_look_pose() {
  std::array<float, 3> position{}, direction{};
  if (viewer_links().current_camera_pose) viewer_links().current_camera_pose(position, direction);
  std::array<float, 3> centre{0, 1, 0};
  ViewerActorPose one, two;
  if (viewer_pose_of(0, one) && viewer_pose_of(1, two)) {
    centre = {(one.x + two.x) / 2, (one.y + two.y) / 2 + 1, (one.z + two.z) / 2};
  }
  float r = 0;
  // Projects the way to the centre onto the view direction: an eye at (0, 1, -5) looking along (0,
  // 0, 1) gets r = 5 and the point (0, 1, 0).
  for (int i = 0; i < 3; ++i) r += (centre[i] - position[i]) * direction[i];
  // Written as a negation so that NaN also falls back to 4, along with centres behind or very
  // close to the camera.
  if (!(r >= 0.5f)) r = 4;
  return {position[0], position[1], position[2], position[0] + direction[0] * r, position[1] + direction[1] * r,
          position[2] + direction[2] * r};
}

// Mark 0 is A and any other value is B. The marks are written out after both the pose and its flag
// are in place.
void set_camera_mark(int mark) {
  const std::array<float, 6> pose = camera_look_pose();
  CameraMarks& marks = camera_marks();
  (mark == 0 ? marks.mark_a : marks.mark_b) = pose;
  (mark == 0 ? marks.a_set : marks.b_set) = true;
  write_camera_marks();
  char text[256];
  std::snprintf(text, sizeof text, "Camera %s set (eye %.2f %.2f %.2f)", mark == 0 ? "A" : "B",
                static_cast<double>(pose[0]), static_cast<double>(pose[1]), static_cast<double>(pose[2]));
  show_viewer_notice(text);
}

void request_viewer_pass_shot(const std::filesystem::path& prefix, bool from_director) {
  ViewerPassShotRequest& request = pass_shot_request();
  request.pass_shot_by_director = from_director;
  std::string text;
  // The count is taken before the request goes out, since afterwards it might already include this
  // shot. Without the link it is 0.
  request.pass_shot_count = viewer_links().pass_shot_result ? viewer_links().pass_shot_result(text) : 0;
  request.pass_shot_pending = true;
  const CommandLineScene& scene = command_line_scene();
  if (viewer_links().request_pass_shot) {
    viewer_links().request_pass_shot(prefix, static_cast<kelprun::u64>(scene.shot_width),
                                     static_cast<kelprun::u64>(scene.shot_height), scene.depth_range_scene);
  }
  std::cout << "[viewer] pass shot at frame " << viewer_state().frame_count << ": " << prefix.string() << "\n";
}

}  // namespace talvok
