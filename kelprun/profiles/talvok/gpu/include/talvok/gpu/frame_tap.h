#pragma once
#include <functional>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

struct ShownFramebuffer;

// Every finished frame as the game shows it: the pixels (valid only during the call), the row
// stride in pixels, the format (0 5650, 1 5551, 2 4444, 3 8888), width and height. Main thread.
using FrameTap = std::function<void(const kelprun::u8* pixels, kelprun::u32 stride, kelprun::u32 format,
                                    kelprun::i32 width, kelprun::i32 height)>;

// Installs the one tap, or clears it with an empty one; clearing a tap that had frames logs
// its counts. While a tap is installed every frame is drawn, window or not.
void set_frame_tap(FrameTap tap);
bool frame_tap_installed();
// The frame end's step: hands the shown framebuffer to the tap.
void frame_tap_step(kelprun::Runtime& runtime, const ShownFramebuffer& shown);

}  // namespace talvok
