#pragma once
#include "kelprun/types.h"

namespace talvok {

// The training tools' switches, kept between frames for the whole run. The window title's
// refresh hands them on to the overlay and the renderer; the present paces by the time scale
// while the tools are active.
struct TrainingSwitches {
  bool tools_active = false;  // a training battle ran at the last frame
  bool paused = false;
  bool frame_meter = false;  // the frame_meter setting, from the settings at the first present
  bool recorder_panel = false;
  bool infinite_spirit = false;
  bool loop = false;
  int time_scale = 10;  // tenths of normal speed
  int panel_row = 0;    // the stick panel's row, 0 to 6
  int held_direction = 0;  // 0 none, 1 up, 2 down, 3 left, 4 right
  kelprun::i64 repeat_at_ns = 0;
  bool step_key_down = false;  // the pause loop's own latch of F3
  kelprun::u64 pauses = 0;
  kelprun::u64 frames_stepped = 0;
  kelprun::u64 frame_meter_switches = 0;
  kelprun::u64 time_scale_changes = 0;
  kelprun::u64 position_resets = 0;
  kelprun::u64 overlay_clicks = 0;
  kelprun::u64 sound_blocks_not_played = 0;
};

}  // namespace talvok
