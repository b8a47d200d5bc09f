/*
 * Turns the current view into text that is appended to a capture file when the user asks for it.
 * The text gives the same camera and actor places twice: as timed cue lines, with the camera as
 * eye and target, and as one line of command-line options, with the camera as eye, angles and
 * field of view. Everything is read from the viewer's and director's shared state and the host
 * links at the moment of the call, and only the capture file and the on-screen notice change.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace {

constexpr double kDegreesPerRadian = 180 / 3.1415927;

// Values go through C varargs, so strings must be passed as c_str(). Text beyond 255 characters is
// cut.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Counts 60 frames to the second: a start at frame 120 and a current frame of 210 give 1.5. The
// start frame is ignored while the director is not running.
double seconds_running(const DirectorState& director, const ViewerState& viewer) {
  return director.running ? static_cast<double>(viewer.frame_count - director.start_frame) / 60.0 : 0.0;
}

}  // namespace

std::string director_capture_text() {
  const ViewerState& viewer = viewer_state();
  const double t = seconds_running(director_state(), viewer);
  const std::string second = viewer.character2.empty() ? viewer.character : viewer.character2;
  std::string text = formatted("# %s and %s, frame %llu\n", viewer_display_name(viewer.character).c_str(),
                               viewer_display_name(second).c_str(), static_cast<unsigned long long>(viewer.frame_count));
  const std::array<float, 6> look = camera_look_pose();
  const auto [ex, ey, ez, tx, ty, tz] = look;
  text += formatted("%.2f camera %.3f %.3f %.3f %.3f %.3f %.3f\n", t, static_cast<double>(ex), static_cast<double>(ey),
                    static_cast<double>(ez), static_cast<double>(tx), static_cast<double>(ty), static_cast<double>(tz));
  std::array<ViewerActorPose, 2> poses;
  std::array<bool, 2> known{};
  for (int actor = 0; actor < 2; ++actor) {
    ViewerActorPose& pose = poses[static_cast<std::size_t>(actor)];
    // Each pose is asked for once and kept, so both notations carry the same numbers and leave out
    // the same actors.
    known[static_cast<std::size_t>(actor)] = viewer_pose_of(actor, pose);
    if (!known[static_cast<std::size_t>(actor)]) continue;
    text += formatted("%.2f place %d %.3f %.3f %.3f %.1f\n", t, actor + 1, static_cast<double>(pose.x),
                      static_cast<double>(pose.y), static_cast<double>(pose.z), static_cast<double>(pose.degrees));
  }
  const double dx = tx - ex, dy = ty - ey, dz = tz - ez;
  // Yaw is 0 looking along negative z and 90 along positive x. Pitch is positive when the target
  // lies above the eye, 45 when the rise equals the horizontal distance.
  const double yaw = std::atan2(dx, -dz) * kDegreesPerRadian;
  const double pitch = std::atan2(dy, std::hypot(dx, dz)) * kDegreesPerRadian;
  // Calling an empty std::function throws, so a missing link is written as 0.
  const double fov = viewer_links().current_fov_degrees ? viewer_links().current_fov_degrees() : 0.0;
  text += formatted("# --cam %.3f,%.3f,%.3f,%.2f,%.2f,%.1f", static_cast<double>(ex), static_cast<double>(ey),
                    static_cast<double>(ez), yaw, pitch, fov);
  for (int actor = 0; actor < 2; ++actor) {
    if (!known[static_cast<std::size_t>(actor)]) continue;
    const ViewerActorPose& pose = poses[static_cast<std::size_t>(actor)];
    text += formatted(" --p%d-pos %.3f,%.3f,%.3f,%.1f", actor + 1, static_cast<double>(pose.x), static_cast<double>(pose.y),
                      static_cast<double>(pose.z), static_cast<double>(pose.degrees));
  }
  return text + "\n";
}

void capture_director_view() {
  const std::filesystem::path path = viewer_state().program_folder / "director-capture.txt";
  {
    // Append mode keeps earlier captures, and binary mode keeps plain line feeds on every
    // platform.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) out << director_capture_text();
  }
  std::cout << "[director] captured to " << path.string() << "\n";
  show_viewer_notice("Camera and places written to director-capture.txt");
}

}  // namespace talvok
