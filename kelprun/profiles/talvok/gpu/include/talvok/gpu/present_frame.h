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

}  // namespace talvok
