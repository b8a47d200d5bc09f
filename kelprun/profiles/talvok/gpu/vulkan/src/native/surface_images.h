#pragma once
#include "device/vulkan_state.h"

// The render-scale targets on the GPU, one image per surface id, kept from job to job.
namespace talvok {

// The depth image of a kept colour surface drawn without a depth buffer.
constexpr u32 own_depth_id(u32 colour) { return (colour & 0xFFFFFF) | 0xD0000000; }

// The surface's image of that size and kind, (re)made when it differs; null on failure.
SurfaceImage* get_surface_image(u32 id, int width, int height, bool depth);
// Every surface and framebuffer goes (the render scale changed, or the renderer stops).
void drop_surface_images();
// One surface, the framebuffers that use it and the depth image made for it.
void drop_surface_image(u32 id);

}  // namespace talvok
