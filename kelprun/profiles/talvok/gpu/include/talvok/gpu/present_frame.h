#pragma once
#include <array>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/framebuffer_read.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The 16-bit format's (5650, 5551, 4444) table from a guest pixel to its 0x00RRGGBB word,
// built on first use and kept for the run.
const std::array<kelprun::u32, 65536>& picture_table(int format);

// The framebuffer's picture as 0x00RRGGBB words, width x height, rows width apart.
void convert_to_xrgb(const FramePicture& picture, std::vector<kelprun::u32>& out);

// Shows the displayed framebuffer in the host window: converts it through the picture path,
// blends the overlay in and hands it to host_present (no picture when it cannot be read).
void present_frame(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format);

}  // namespace talvok
