#pragma once
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Shows the displayed framebuffer in the host window: converts it through the picture path,
// blends the overlay in and hands it to host_present (no picture when it cannot be read).
void present_frame(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format);

}  // namespace talvok
