#pragma once
#include <string>

#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/vulkan_path_state.h"

namespace talvok {

// Once a frame while Vulkan runs, right after the flush: which paths drew the frame and why
// software did, as counts, the render-path log and a line whenever that changes.
void render_path_step(VulkanPathState& v, kelprun::u64 frame_number);
// The GPU statistics' lines of the Vulkan paths (empty unless Vulkan drew).
std::string vulkan_path_stats_text(const VulkanPathState& v, const NativeSurfaceCounters& kept,
                                   kelprun::u64 rendered_frames);

}  // namespace talvok
