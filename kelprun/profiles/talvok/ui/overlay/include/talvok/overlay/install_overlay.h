#pragma once
#include "talvok/gpu/window_calls.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The overlay's two window calls (compose the layer, blend it into a picture) for the program
// to install, and the runtime the disc's menu pictures are read through.
void install_overlay(kelprun::Runtime& runtime, WindowCalls& calls);

}  // namespace talvok
