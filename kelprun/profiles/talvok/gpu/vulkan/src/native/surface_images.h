#pragma once
#include "device/vulkan_state.h"

// The render-scale targets on the GPU, one image per surface id, kept from job to job.
namespace talvok {

// The surface's image of that size and kind, (re)made when it differs; null on failure.
SurfaceImage* get_surface_image(u32 id, int width, int height, bool depth);
// Every surface and framebuffer goes (the render scale changed, or the renderer stops).
void drop_surface_images();

}  // namespace talvok
