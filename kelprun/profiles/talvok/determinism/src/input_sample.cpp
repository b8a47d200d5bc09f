/*
 * Replays or records controller reads, keyed by the frame and the read's place within it. Playing
 * wins when both are on, and with neither the caller's sample passes unchanged.
 */
#include "determinism_state.h"
#include "talvok/determinism/determinism.h"
#include "talvok/gpu/gpu_state.h"

namespace talvok {

void input_replay_sample(u32& buttons, u8& x, u8& y) {
  DeterminismState& s = determinism_state();
  const bool recording = s.record_stream.is_open();
  if (!s.playing && !recording) return;
  const u64 frame = gpu_frame_number() + 1;  // the frame being made
  DeterminismSnapshot& live = s.live;
  // The index restarts at 0 with a new frame, so a frame's third read has index 2.
  const u32 read = frame == live.read_frame ? live.read_index : 0;
  live.read_frame = frame;
  live.read_index = read + 1;
  if (s.playing) {
    const auto found = s.replay_reads.find({frame, read});
    if (found != s.replay_reads.end()) {
      buttons = found->second.buttons;
      x = found->second.x;
      y = found->second.y;
      ++s.reads_played;
      return;
    }
    // A read the replay lacks gets a neutral pad, not the live one; past the replay's last frame
    // it is no longer counted as missing.
    buttons = 0;
    x = 128;
    y = 128;
    if (frame <= s.replay_last_frame) ++s.reads_missing;
    return;
  }
  s.record_stream << input_replay_line(frame, read, {buttons, x, y});
  ++s.reads_recorded;
}

}  // namespace talvok
