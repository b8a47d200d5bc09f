// Planted faults: the runtime reaches into the profiles and names a game address.
#include "kelprun/runtime.h"
#include "talvok/gpu/gpu_state.h"
constexpr unsigned kUserStart = 0x08800000;
constexpr unsigned kSlots = 0x08A40B40u;
