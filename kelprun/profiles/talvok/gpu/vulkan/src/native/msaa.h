#pragma once
#include <vulkan/vulkan.h>

#include "device/vulkan_state.h"

// Multisampled drawing of the native path: the passes the device's formats allow, the surfaces'
// multisampled twins and the copy that brings a twin's depth back into its surface.
namespace talvok {

// Sets msaa_max and makes the MSAA objects; prints one line.
void choose_msaa();
void destroy_msaa_resources();
// The MSAA render pass of 2 or 4 samples; null when it was not made.
VkRenderPass msaa_pass(int samples);

// Makes or keeps the surface's twin with that sample count; false quietly when it cannot.
bool ensure_surface_twin(VkCommandBuffer commands, SurfaceImage& surface, int samples);
// Drops the twin and every framebuffer that may use it.
void destroy_surface_twin(SurfaceImage& surface);
// The framebuffer of the colour and depth twins resolving into the colour surface; null when it
// cannot be made.
VkFramebuffer msaa_framebuffer(u64 key, const SurfaceImage& colour, const SurfaceImage& depth, int samples);
// Records the copy of sample 0 of the twin's depth into the depth surface's own image.
void copy_depth_from_twin(VkCommandBuffer commands, SurfaceImage& depth);

}  // namespace talvok
