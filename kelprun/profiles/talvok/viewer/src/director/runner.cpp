/*
 * Plays the cue list against the viewer's frame counter, at 60 frames to the second of script
 * time. director_step starts an armed list once the battle is ready, plays the cues that are due
 * and then moves the camera, so a camera cue shows in the same step. Armed means waiting and
 * running means playing: run_director_cues turns the first into the second, and stop_director
 * clears both and lets go of the inputs and the camera.
 */
#include <algorithm>
#include <iostream>
#include <optional>

#include "director/cue_text.h"
#include "kelprun/env.h"
#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_shots.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace {

// TALVOK_VIEWER_READY_FRAMES as read on the first call (-1 when absent).
std::optional<int>& remembered_ready_frames() {
  static std::optional<int> frames;
  return frames;
}

void empty_actor_programs(DirectorState& director) { director.actor_programs.fill(ActorInputProgram{}); }

void play_due_cues(DirectorState& director, double seconds) {
  // Several cues may fall due in one step. The list must be sorted by time, since the first cue
  // that is not due ends the loop.
  while (director.next_cue < director.cues.size() && director.cues[director.next_cue].time <= seconds) {
    // A reference into the list: a handler may move next_cue but must not change `cues`, because
    // the word is read again after the call.
    const DirectorCue& cue = director.cues[director.next_cue];
    // Advanced before the cue plays, so that the position "loop" or "end" sets is not moved on by
    // one.
    ++director.next_cue;
    parse_director_cue(cue);
    // The list plays again from the next step, on its new clock.
    if (cue.word == "loop") return;
  }
}

// The held pose, or the glide's point on its smooth-step curve.
void move_director_camera(DirectorState& director, u64 frame_count) {
  if (!director.camera_held) return;
  // No glide is under way, so the held pose is sent again on each step.
  if (director.glide_frames <= 0) {
    viewer_camera_override(true, director.camera_pose);
    return;
  }
  // The counters are unsigned: a frame before the glide's start would wrap to a huge distance and
  // end the glide at once, so it counts as 0.
  const double gone = frame_count > director.glide_start_frame ? static_cast<double>(frame_count - director.glide_start_frame) : 0.0;
  const double w = std::min(1.0, gone / director.glide_frames);
  // Slow at both ends: in a glide of 60 frames, frame 15 gives w = 0.25 and s = 0.0625 * 2.5 =
  // 0.15625, and frame 30 gives 0.5.
  const double s = w * w * (3 - 2 * w);
  for (std::size_t i = 0; i < 6; ++i) {
    director.camera_pose[i] =
        static_cast<float>(director.glide_from[i] + (director.glide_to[i] - director.glide_from[i]) * s);
  }
  viewer_camera_override(true, director.camera_pose);
  // The pose now equals glide_to, and later steps hold it.
  if (w >= 1) director.glide_frames = 0;
}

}  // namespace

int director_ready_frames() {
  std::optional<int>& frames = remembered_ready_frames();
  if (!frames) {
    const std::optional<std::string> value = kelprun::env_string("TALVOK_VIEWER_READY_FRAMES");
    frames = value ? integer_argument(*value) : -1;
  }
  // A negative setting counts as absent. Text that is no number reads as 0, which means no wait.
  if (*frames >= 0) return *frames;
  return viewer_state().character3.empty() ? 190 : 400;
}

// The next director_ready_frames call reads the environment again.
void forget_director_ready_frames() { remembered_ready_frames().reset(); }

void run_director_cues() {
  DirectorState& director = director_state();
  const u64 frame = viewer_state().frame_count;
  director.armed = false;
  director.running = true;
  director.start_frame = frame;
  director.next_cue = 0;
  empty_actor_programs(director);
  director.cue_text.clear();
  std::cout << "[director] " << director.script_path.filename().string() << ": " << director.cues.size()
            << " cues from frame " << frame << "\n";
}

void director_step() {
  DirectorState& director = director_state();
  const ViewerState& viewer = viewer_state();
  // An intro start skips the wait for ready frames, but not the other conditions.
  if (director.armed && viewer_battle_active() && viewer.battle_seen && !viewer.leave_requested &&
      !viewer.reload_pending && (director.start_intro || viewer.ready_count >= director_ready_frames())) {
    // The clock starts at this frame, so cues at time 0 play in this same step.
    run_director_cues();
  }
  if (!director.running) return;
  play_due_cues(director, static_cast<double>(viewer.frame_count - director.start_frame) / 60.0);
  move_director_camera(director, viewer.frame_count);
}

void stop_director(const std::string& reason) {
  DirectorState& director = director_state();
  // With nothing to stop, inputs and camera are left as they are.
  if (!director.running && !director.armed) return;
  director.running = false;
  director.armed = false;
  empty_actor_programs(director);
  const ViewerLinks& links = viewer_links();
  if (links.set_actor_input) links.set_actor_input(0);
  for (int slot = 0; slot < 4; ++slot) {
    if (links.set_slot_input) links.set_slot_input(slot, 0);
  }
  stop_glide_camera();
  std::cout << "[director] stopped: " << reason << "\n";
}

}  // namespace talvok
