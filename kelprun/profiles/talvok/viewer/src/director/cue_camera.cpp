#include <algorithm>
#include <cmath>
#include <limits>

#include "director/cue_text.h"
#include "director/cue_words.h"
#include "setup/number_words.h"
#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_shots.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace {

// The glide's length in frames: the seconds times 60 to the nearest whole number, at least
// one frame and at most what the frame counter holds.
kelprun::i32 glide_length(double seconds) {
  const double frames = std::round(seconds * 60.0);
  if (frames >= static_cast<double>(std::numeric_limits<kelprun::i32>::max())) {
    return std::numeric_limits<kelprun::i32>::max();
  }
  return std::max<kelprun::i32>(1, static_cast<kelprun::i32>(frames));
}

// The game's view as a pose: the eye where the camera is, the target in front of it at the
// distance of the new eye and target (4 when those are 0.1 or less apart).
CameraSix current_view(const CameraSix& next) {
  std::array<float, 3> position{}, direction{};
  if (viewer_links().current_camera_pose) viewer_links().current_camera_pose(position, direction);
  float d = std::hypot(next[3] - next[0], next[4] - next[1], next[5] - next[2]);
  if (!(d > 0.1f)) d = 4;
  return {position[0], position[1], position[2], position[0] + direction[0] * d, position[1] + direction[1] * d,
          position[2] + direction[2] * d};
}

}  // namespace

void camera_cue(const DirectorCue& cue) {
  if (!cue.args.empty() && lower_cased(cue.args[0]) == "game") {
    stop_glide_camera();
    return;
  }
  if (cue.args.size() < 6) {
    report_cue_error(cue, "camera <ex> <ey> <ez> <tx> <ty> <tz> [<seconds>], or camera game");
    return;
  }
  CameraSix next{};
  for (std::size_t i = 0; i < 6; ++i) next[i] = number_argument(cue.args[i]);
  DirectorState& director = director_state();
  const std::optional<double> seconds = cue.args.size() > 6 ? finite_number(cue.args[6]) : std::nullopt;
  if (seconds && *seconds > 0) {
    if (!director.camera_held) director.camera_pose = current_view(next);
    director.glide_from = director.camera_pose;
    director.glide_to = next;
    director.glide_start_frame = viewer_state().frame_count;
    director.glide_frames = glide_length(*seconds);
    director.camera_held = true;
    return;
  }
  director.glide_frames = 0;
  director.camera_pose = next;
  viewer_camera_override(true, next);
  director.camera_held = true;
}

}  // namespace talvok
