#pragma once
#include "device/vulkan_state.h"

// A picture shown straight from its render-scale surface (vulkan_show_surface) instead of the
// CPU pixels handed to the present.
namespace talvok {

// The surface that stands for these pixels, drawn, colour, with its present sets; null when the
// picture itself must be uploaded (or a set cannot be had).
SurfaceImage* present_surface_source(const u32* pixels);
// The depth surface last drawn with the shown colour surface, of its size, with its nearest
// present set; null when there is none to sample.
SurfaceImage* present_depth_source(const SurfaceImage& colour);
// Every surface's present sets go (the surfaces are dropped); the device is idle.
void reset_surface_sets();

}  // namespace talvok
