#pragma once
#include <functional>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The framebuffer the game is about to show.
struct ShownFramebuffer {
  kelprun::u32 address = 0;
  kelprun::u32 stride = 0;  // pixels
  kelprun::u32 format = 0;  // 0 5650, 1 5551, 2 4444, 3 8888
};

// The frame end runs its steps 1 to 30 in this order. The GPU layer fills its own at start-up;
// the other host features fill theirs (render-path log, merge holds, local play, surfaces,
// position and cutscene logs, training steps, the set, the cameras, recorders, the tap, the
// in-between tables, the self-test). An empty step is skipped.
constexpr int kFrameStepCount = 30;
using FrameStep = std::function<void(kelprun::Runtime&, const ShownFramebuffer&)>;

// Installs (or with an empty step, removes) step `number`, 1 to 30.
void set_frame_step(int number, FrameStep step);
void reset_frame_steps();
void run_frame_steps(kelprun::Runtime& runtime, const ShownFramebuffer& shown);

}  // namespace talvok
