#include "talvok/kernel/kernel_state.h"

namespace talvok {
namespace {

// The process holds one live kernel; it belongs to the host thread that runs guest code.
KernelState g_kernel;

}  // namespace

KernelState& kernel() { return g_kernel; }

void reset_kernel() { g_kernel = KernelState{}; }

i32 take_uid(KernelState& k) { return k.next_uid++; }

const char* thread_state_name(ThreadState state) {
  switch (state) {
    case ThreadState::dormant: return "dormant";
    case ThreadState::ready: return "ready";
    case ThreadState::running: return "running";
    case ThreadState::waiting: return "waiting";
    case ThreadState::suspended: return "suspended";
  }
  return "unknown";
}

const char* wait_type_name(WaitType type) {
  static constexpr const char* kNames[] = {"none", "delay",   "sema",    "eventflag", "threadend",
                                           "fpl",  "vpl",     "lwmutex", "hle"};
  const u32 index = static_cast<u32>(type);
  return index < std::size(kNames) ? kNames[index] : "unknown";
}

}  // namespace talvok
