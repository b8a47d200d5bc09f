#pragma once
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

struct SettingsState;

// Prepares the GPU layer once at start-up, after the GE is installed: resets the GPU state,
// starts the render threads, reads the GPU and developer switches, binds the program's settings
// record that the start-up loaded (kept by reference for the run: the render scale and texture
// filter are read from it, and its renderer steps are filled with the flush and the render-scale
// change), prints where the settings came from, probes the span paths, chooses the renderer,
// sets the screenshot schedule, fills the frame end's steps, decides whether the first frame's
// picture is needed and registers frame_end with the display calls.
void gpu_init(kelprun::Runtime& runtime, SettingsState& settings);

// Ends one game frame for the framebuffer the game is about to show: runs the frame end's
// steps in their order (flush, captures, the frame counter, presentation, the next frame's
// picture decision).
void frame_end(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format);

// Fills the frame end's GPU steps (flush, memory dump, surfaces, object log, infinite spirit,
// pokes, frame count, draws by state, rendered frame, depth range, present, self-test, next
// picture).
void install_gpu_frame_steps();

// The frame's picture is wanted: a window, the screenshot schedule or TALVOK_RENDER_FRAMES.
bool picture_needed(kelprun::u64 frame);

// The end-of-run step: flushes pending draws, stops the render threads and prints the GPU
// statistics paragraph (gpu_stats_text).
void gpu_stats();
std::string gpu_stats_text();

}  // namespace talvok
