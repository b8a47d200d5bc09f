#pragma once
#include "determinism_state.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The script context's wait rate (word +44 of its first thread record, 8.8 frames a tick):
// 0x100 becomes 0x80, counted; any other value is left alone.
void halve_wait_rate(DeterminismState& s, kelprun::GuestMemory& memory, u32 context);

}  // namespace talvok
