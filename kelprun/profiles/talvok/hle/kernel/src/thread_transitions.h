#pragma once
#include "talvok/kernel/kernel_state.h"

namespace talvok {

// Every change of a thread's state, priority or wait goes through these, so that the
// ready queue and the deadline index always describe the thread map.

// New ready stamp, wait cleared, queued.
void make_ready(KernelState& k, GuestThread& thread);
void make_running(KernelState& k, GuestThread& thread);
void make_waiting(KernelState& k, GuestThread& thread, const WaitRecord& wait);
// Wait cleared; the thread leaves both indexes.
void make_dormant(KernelState& k, GuestThread& thread);
// A ready thread leaves the ready queue; a waiting one keeps its wait and is suspended when
// the wait ends.
void make_suspended(KernelState& k, GuestThread& thread);
// Suspension lifted: a suspended thread becomes ready; a waiting one just waits on.
void make_resumed(KernelState& k, GuestThread& thread);
void set_thread_priority(KernelState& k, GuestThread& thread, i32 priority);

}  // namespace talvok
