#pragma once
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Shows the displayed framebuffer in the host window: straight from its surface when Vulkan's own
// rasterizer keeps it on the GPU, else converted through the picture path with the overlay
// blended in, and handed to host_present (no picture when it cannot be read).
void present_frame(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format);

// Has the presenter show this frame's in-between picture (true) or its own surface (false) in
// place of the frame picture's buffer; false when present_frame did not choose both.
bool show_native_frame(bool in_between);

}  // namespace talvok
