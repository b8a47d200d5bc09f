#pragma once
#include "talvok/vulkan/native_job.h"

namespace talvok {

// Draws one job into its surfaces: uploads, textures, the draws, downloads; returns without
// waiting when nothing comes back to the CPU. False on any failure (after its line).
bool render_native_frame(const NativeFrameJob& job);
void reset_native_frame_for_tests();

}  // namespace talvok
