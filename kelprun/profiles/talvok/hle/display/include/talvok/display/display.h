#pragma once
#include <string>

#include "kelprun/allegrex_context.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Zeroes the display state and registers the sceDisplay calls.
void install_display(kelprun::Runtime& runtime);

// Delays the calling thread to the start of the next vertical blank (skipping one that
// begins less than 116 µs from now), waking with 0; inside an interrupt handler it
// returns at once without counting.
void wait_next_vblank(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);

std::string display_statistics_text();
void print_display_statistics();

}  // namespace talvok
