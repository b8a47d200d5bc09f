/*
 * Runs live recordings and the automatic camera shot, advanced one frame at a time by
 * viewer_shot_step. A recording begins with a short countdown that hides the HUD and panel, and
 * stopping it puts them back. A shot adds a camera path on top: hold on mark A, glide to mark B,
 * then hold there until the move is over. Progress lives in the shared viewer and director states,
 * so the order of the steps within a frame matters.
 */
#include "talvok/viewer/viewer_shots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "talvok/viewer/director_state.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace {

// The director's camera parked on a pose, no glide.
void hold_camera_at(const std::array<float, 6>& pose) {
  DirectorState& director = director_state();
  director.camera_pose = pose;
  viewer_camera_override(true, pose);
  director.camera_held = true;
  director.glide_frames = 0;
}

void end_shot_and_recording() {
  // The camera is released while the shot is still marked as running, and stop_viewer_recording
  // then restores the HUD and panel.
  if (viewer_state().mark_glide_playing) end_glide();
  viewer_state().shot_state = 0;
  stop_viewer_recording();
}

// State 1 waits for the recording to start, 2 holds on mark A, 3 glides and 4 holds at the end; 0
// means no shot. At most one state change happens per call.
void step_shot_state(ViewerState& viewer) {
  switch (viewer.shot_state) {
    case 1:
      if (viewer.recording) {
        viewer.shot_state = 2;
        viewer.shot_state_frame = viewer.frame_count;
      } else if (viewer.rec_countdown == 0) {
        // Neither recording nor counting down means the recording was stopped or never began, so
        // the shot is dropped.
        viewer.shot_state = 0;
      }
      break;
    case 2:
      // If the hold began at frame 100, the glide starts at frame 115.
      if (viewer.frame_count - viewer.shot_state_frame > 14) {
        start_glide();
        viewer.shot_state = 3;
      }
      break;
    case 3:
      if (!viewer.mark_glide_playing) {
        viewer.shot_state = 4;
        viewer.shot_state_frame = viewer.frame_count;
        viewer.idle_frames = 0;
      }
      break;
    case 4: {
      // Without a runtime the action is -1, which never counts as idle, so a move that does not
      // loop ends by the frame limit.
      const kelprun::i64 action = viewer.runtime ? actor_action(*viewer.runtime, 0) : -1;
      viewer.idle_frames = !viewer.move_playing && action == 0 ? viewer.idle_frames + 1 : 0;
      const u64 held = viewer.frame_count - viewer.shot_state_frame;
      // A looping move never goes idle, so its shot ends 60 frames after the glide. Otherwise it
      // takes 30 idle frames in a row, or 900 frames at most; one busy frame sets the idle count
      // back to 0.
      const bool done = viewer.move_loop ? held > 59 : viewer.idle_frames > 29 || held > 899;
      if (done) {
        viewer.shot_state = 0;
        end_glide();
        stop_viewer_recording();
      }
      break;
    }
    default:
      break;
  }
}

void step_glide_camera(ViewerState& viewer) {
  DirectorState& director = director_state();
  if (viewer.mark_glide_playing) {
    const double f = std::min(1.0, static_cast<double>(viewer.frame_count - viewer.mark_glide_start) /
                                       std::max(1, viewer.mark_glide_frames));
    // Smoothstep, which starts and ends the glide at zero speed. At frame 45 of 180, f is 0.25 and
    // s is 0.15625, so a value going from 0 to 8 stands at 1.25.
    const double s = f * f * (3 - 2 * f);
    const CameraMarks& marks = camera_marks();
    for (std::size_t i = 0; i < 6; ++i) {
      director.camera_pose[i] = static_cast<float>(marks.mark_a[i] + (marks.mark_b[i] - marks.mark_a[i]) * s);
    }
    viewer_camera_override(true, director.camera_pose);
    if (f >= 1) {
      // During a shot only the glide stops: camera_held stays true and the branch below keeps
      // sending the final pose. Outside a shot the camera is given back at once.
      if (viewer.shot_state != 0) {
        viewer.mark_glide_playing = false;
      } else {
        end_glide();
      }
    }
  } else if (director.camera_held && !director.running) {
    viewer_camera_override(true, director.camera_pose);
  }
}

std::string caption_of(const ViewerState& viewer, const LiveRecordingStatus& status) {
  if (status.recording) {
    // A frame rate below 2 is replaced by 1, which also prevents a division by zero. 3900 frames
    // at 60 fps are 65 seconds, shown as "REC 1:05".
    const u64 seconds = status.frames / static_cast<u64>(status.fps < 2 ? 1 : status.fps);
    char text[64];
    std::snprintf(text, sizeof text, "REC %llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    return text;
  }
  if (viewer.rec_countdown > 0 || viewer.recording) return "REC 0:00";
  if (status.saving) return "SAVING";
  return {};
}

void report_saved(ViewerState& viewer, const LiveRecordingStatus& status) {
  if (status.saving) return;
  const std::string report = !status.saved_path.empty() ? status.saved_path : status.message;
  // This runs every frame while the status keeps its last result, so the remembered text limits
  // each result to one notice.
  if (report.empty() || report == viewer.last_record_report) return;
  viewer.last_record_report = report;
  if (status.saved_path.empty()) {
    show_viewer_notice("Recording failed: " + status.message);
    return;
  }
  std::string text = "Saved " + std::filesystem::path(status.saved_path).filename().string();
  if (status.frames_left_out != 0) text += " (" + std::to_string(status.frames_left_out) + " frames left out)";
  show_viewer_notice(text);
}

}  // namespace

void set_viewer_hud_hidden(bool hidden) {
  viewer_state().hud_hidden = hidden;
  viewer_set_hide_game_hud(hidden);
  viewer_set_frame_data(!hidden && viewer_frame_meter_on());
}

void begin_viewer_recording() {
  ViewerState& viewer = viewer_state();
  if (viewer.recording || viewer.rec_countdown > 0) return;
  if (viewer_recording_status().saving) {
    show_viewer_notice("The last recording is still being saved");
    return;
  }
  // The current settings must be saved before the next lines hide everything, since stopping
  // restores from these copies.
  viewer.saved_hud_hidden = viewer.hud_hidden;
  viewer.saved_panel_hidden = viewer.panel_hidden;
  viewer.panel_hidden = true;
  set_viewer_hud_hidden(true);
  // Two calls of viewer_shot_step bring this to 0, and the recording starts in the second, after
  // the HUD was told to hide.
  viewer.rec_countdown = 2;
}

// Also used when a recording failed to start; then nothing is stopped and no saving notice
// appears. The saved flags are restored in every case, so begin_viewer_recording must have run
// before.
void stop_viewer_recording() {
  ViewerState& viewer = viewer_state();
  viewer.rec_countdown = 0;
  const bool was_recording = viewer.recording;
  if (was_recording && viewer_links().stop_live_recording) viewer_links().stop_live_recording();
  viewer.recording = false;
  viewer.panel_hidden = viewer.saved_panel_hidden;
  set_viewer_hud_hidden(viewer.saved_hud_hidden);
  if (was_recording) show_viewer_notice("Saving the recording...");
}

void start_glide() {
  ViewerState& viewer = viewer_state();
  hold_camera_at(camera_marks().mark_a);
  viewer.mark_glide_playing = true;
  viewer.mark_glide_start = viewer.frame_count;
  // Seconds become frames at 60 per second, so 2.5 gives 150; at least one frame is kept for the
  // division in step_glide_camera.
  viewer.mark_glide_frames = std::max(1, static_cast<i32>(std::lround(camera_marks().glide_seconds * 60.0)));
  play_move_from_start();
}

void end_glide() {
  ViewerState& viewer = viewer_state();
  DirectorState& director = director_state();
  viewer.mark_glide_playing = false;
  // With the free camera on, only the hold is dropped and the override is left as it is.
  // stop_glide_camera instead switches the override off and then turns the free camera on again.
  if (viewer.free_camera) {
    director.camera_held = false;
    return;
  }
  if (!director.camera_held) return;
  director.camera_held = false;
  director.glide_frames = 0;
  viewer_camera_override(false, {});
}

void stop_glide_camera() {
  DirectorState& director = director_state();
  if (!director.camera_held) return;
  director.camera_held = false;
  director.glide_frames = 0;
  viewer_camera_override(false, {});
  if (viewer_state().free_camera) viewer_set_free_camera(true);
}

void start_shot() {
  ViewerState& viewer = viewer_state();
  const CameraMarks& marks = camera_marks();
  if (!marks.a_set || !marks.b_set) {
    show_viewer_notice("Mark the camera with [ (A) and ] (B) first");
    return;
  }
  if (viewer.shot_state != 0 || viewer.recording || viewer.rec_countdown > 0) return;
  begin_viewer_recording();
  // begin_viewer_recording returns nothing; a countdown still at 0 shows that it refused because
  // the last recording is being saved.
  if (viewer.rec_countdown == 0) return;
  viewer.move_playing = false;
  hold_camera_at(marks.mark_a);
  viewer.shot_state = 1;
}

void viewer_shot_step() {
  ViewerState& viewer = viewer_state();
  // Leaving or reloading ends everything first, and that also clears the countdown, so no
  // recording can start in this same step.
  if (viewer.leave_requested || viewer.reload_pending) {
    if (viewer.recording || viewer.rec_countdown > 0 || viewer.shot_state != 0) end_shot_and_recording();
    viewer.mark_glide_playing = false;
  }
  if (viewer.rec_countdown >= 1 && --viewer.rec_countdown == 0) {
    std::string error;
    const bool started =
        viewer_links().start_live_recording && viewer_links().start_live_recording(shot_video_path(), error);
    if (started) {
      viewer.recording = true;
    } else {
      if (!viewer_links().start_live_recording) error = "no live recording in this build";
      // Cleared before step_shot_state runs below, so the shot does not go on without a recording.
      viewer.shot_state = 0;
      stop_viewer_recording();
      show_viewer_notice("Cannot record: " + error);
    }
  }
  // The camera moves before the state is tested, so a glide that finishes in this frame takes the
  // shot to its final hold in the same frame.
  step_glide_camera(viewer);
  step_shot_state(viewer);
  const LiveRecordingStatus status = viewer_recording_status();
  viewer_set_caption(caption_of(viewer, status));
  report_saved(viewer, status);
}

}  // namespace talvok
