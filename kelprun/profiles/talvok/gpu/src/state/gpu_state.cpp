#include "talvok/gpu/gpu_state.h"

namespace talvok {

namespace {

// A plain object rather than a function-local one: every GE command reaches it, and no
// other static initializer uses it.
GpuState g_state;

}  // namespace

GpuState& gpu_state() { return g_state; }

void reset_gpu_state() { g_state = GpuState{}; }

u64 gpu_frame_number() { return gpu_state().frame_number; }

}  // namespace talvok
