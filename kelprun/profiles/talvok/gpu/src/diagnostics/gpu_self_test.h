#pragma once
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Checks the render-scale write-back on the displayed framebuffer's colour Surface: a guest
// read that faults it back, a guest write carried into it, the full write-back and the edge
// bytes; prints a status line and four result lines. Paints an 8 x 8 magenta block at rows
// 100 to 107, columns 200 to 207.
void gpu_self_test(kelprun::Runtime& runtime, kelprun::u32 displayed_address);

}  // namespace talvok
