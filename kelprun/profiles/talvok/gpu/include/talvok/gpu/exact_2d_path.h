#pragma once
#include "talvok/gpu/draw_list.h"

// The 2D exact path: a flush made only of clears and plain 2D draws, drawn by Vulkan exactly as
// the software rasterizer draws it.
namespace talvok {

// Why the exact path cannot draw the pending list (the flush's reason words), or null when it
// can: the render scale above TALVOK_VULKAN_EXACT_SCALE (read once), the 60 fps mode, earlier
// draws of the frame that were not plain 2D, then draw by draw a target that is not 5551 and,
// unless a clear, a 3D draw, a depth test, bilinear filtering, an HD texture, a scaled texture
// or a framebuffer texture.
const char* exact_path_refusal(const FrameDrawLists& lists);

// Draws the whole pending list target by target. True when every batch was drawn; false when
// Vulkan failed: Vulkan drawing and verification are then off for the run and, unless
// verification was on, the draws already drawn are gone from the front of the list.
bool vulkan_2d_frame();

}  // namespace talvok
