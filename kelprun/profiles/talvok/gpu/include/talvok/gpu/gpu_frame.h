#pragma once
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Prepares the GPU layer once at start-up, after the GE is installed: resets the GPU state,
// starts the render threads, probes the span paths (printing "[gpu] software spans: ..."),
// reads TALVOK_RENDER_FRAMES, decides whether the first frame's picture is needed and
// registers frame_end with the display calls.
void gpu_init(kelprun::Runtime& runtime);

// Ends one game frame for the framebuffer the game is about to show: flushes the draws,
// advances the frame counter, counts a rendered frame and decides whether the next frame's
// picture is needed.
void frame_end(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format);

// The end-of-run step: flushes pending draws, stops the render threads and prints the GPU
// statistics paragraph (gpu_stats_text).
void gpu_stats();
std::string gpu_stats_text();

}  // namespace talvok
