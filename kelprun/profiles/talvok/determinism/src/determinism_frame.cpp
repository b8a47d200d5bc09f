// The frame step after the frame end: the 60 Hz part, then the hash log, the dump and the
// check's stop.
#include <cstdio>
#include <string>

#include "check/machine_state.h"
#include "check/state_dump.h"
#include "determinism_state.h"
#include "kelprun/runtime.h"
#include "sixty_hz/sixty_hz_frame.h"
#include "talvok/determinism/determinism.h"
#include "talvok/gpu/gpu_state.h"

namespace talvok {

void determinism_frame(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
  DeterminismState& s = determinism_state();
  sixty_hz_frame(s, runtime.memory);
  if (!s.developer) return;
  const u64 frame = gpu_frame_number();
  if (s.hash_log != nullptr) {
    const std::string line = hash_log_line(runtime, ctx, frame);
    std::fputs(line.c_str(), s.hash_log);
    ++s.frames_hashed;
    if (s.check_mode && frame % 300 == 0) std::fflush(s.hash_log);
  }
  if (s.dump_frame != 0 && frame == s.dump_frame && !s.dump_dir.empty()) {
    dump_determinism_state(runtime, ctx, s.dump_dir, frame);
  }
  if (s.check_mode && frame >= s.check_frames) {
    runtime.record_error("determinism check: " + std::to_string(frame) + " frames");
  }
}

}  // namespace talvok
