#pragma once
#include "determinism_state.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The 60 Hz part of the frame step: the start conversion once, then per frame the count, the
// pending corrections and the limiter word.
void sixty_hz_frame(DeterminismState& s, kelprun::GuestMemory& memory);

}  // namespace talvok
