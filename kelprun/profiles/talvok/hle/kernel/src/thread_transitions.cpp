/*
 * Moves a guest thread between states while keeping two sorted indexes, the ready queue and the
 * deadlines, in step with its record. A transition drops the entry that belongs to the old state,
 * then changes the record, then adds the entry the new state needs. The suspended flag is kept
 * apart from the state, so a thread can be waiting and suspended at once; make_ready settles that
 * when the wait ends.
 */
#include "thread_transitions.h"

namespace talvok {
namespace {

// Rebuilds the index keys from the thread's present fields, so it must run before state, priority,
// stamp or wait change. Otherwise the erase misses and a stale entry stays behind.
void leave_indexes(KernelState& k, const GuestThread& thread) {
  if (thread.state == ThreadState::ready) {
    k.ready_queue.erase(ReadyKey{thread.priority, thread.ready_sequence, thread.uid});
  }
  if (thread.state == ThreadState::waiting && thread.wait.has_deadline) {
    k.deadlines.erase({thread.wait.deadline, thread.uid});
  }
}

}  // namespace

void make_ready(KernelState& k, GuestThread& thread) {
  leave_indexes(k, thread);
  // A thread suspended during its wait arrives here when woken and is parked instead of queued.
  if (thread.suspended) {
    thread.state = ThreadState::suspended;
    thread.wait = WaitRecord{};
    return;
  }
  thread.state = ThreadState::ready;
  thread.ready_sequence = ++k.next_ready_sequence;
  thread.wait = WaitRecord{};
  k.ready_queue.insert(ReadyKey{thread.priority, thread.ready_sequence, thread.uid});
}

void make_running(KernelState& k, GuestThread& thread) {
  leave_indexes(k, thread);
  thread.state = ThreadState::running;
}

void make_waiting(KernelState& k, GuestThread& thread, const WaitRecord& wait) {
  leave_indexes(k, thread);
  thread.state = ThreadState::waiting;
  thread.wait = wait;
  if (wait.has_deadline) k.deadlines.insert({wait.deadline, thread.uid});
}

void make_dormant(KernelState& k, GuestThread& thread) {
  leave_indexes(k, thread);
  thread.state = ThreadState::dormant;
  thread.suspended = false;
  thread.wait = WaitRecord{};
}

void make_suspended(KernelState& k, GuestThread& thread) {
  thread.suspended = true;
  // Only the flag is set: the deadline must stay indexed so that the wait can still time out.
  if (thread.state == ThreadState::waiting) return;
  leave_indexes(k, thread);
  thread.state = ThreadState::suspended;
}

void make_resumed(KernelState& k, GuestThread& thread) {
  // Cleared first, or make_ready would park the thread again.
  thread.suspended = false;
  if (thread.state == ThreadState::suspended) make_ready(k, thread);
}

void set_thread_priority(KernelState& k, GuestThread& thread, i32 priority) {
  if (thread.state != ThreadState::ready) {
    thread.priority = priority;
    return;
  }
  // Priority is part of the key, so the entry is taken out under the old value and put back under
  // the new one. The ready stamp is kept.
  k.ready_queue.erase(ReadyKey{thread.priority, thread.ready_sequence, thread.uid});
  thread.priority = priority;
  k.ready_queue.insert(ReadyKey{thread.priority, thread.ready_sequence, thread.uid});
}

}  // namespace talvok
