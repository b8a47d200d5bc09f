/*
 * Decides which guest thread runs and moves virtual time. A blocking call fills a WaitRecord and
 * passes it to begin_wait, which parks the thread and calls reschedule; wake_thread later puts the
 * result in the thread's saved registers and makes it ready. The reschedule loop runs due events,
 * wakes expired waits and picks a thread, and while none can run it moves virtual time towards the
 * next deadline or event. Threads, queues, deadlines and time are shared through the kernel state.
 */
#include "talvok/kernel/scheduler.h"

#include <algorithm>
#include <utility>

#include "kelprun/runtime.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/threads.h"
#include "thread_transitions.h"

namespace talvok {

using kelprun::Runtime;

namespace {

IdleAdvanceHook& idle_advance_hook() {
  static IdleAdvanceHook hook;
  return hook;
}

void run_due_events(Runtime& runtime, KernelState& k) {
  while (!k.timed_events.empty() && k.timed_events.begin()->first <= k.virtual_time_us) {
    // Taken out of the map before it runs, so the action may add events itself. An added event
    // that is already due runs in the same loop, and the action gets its planned time, not the
    // current one.
    auto node = k.timed_events.extract(k.timed_events.begin());
    node.mapped().action(runtime, node.key());
  }
}

void wake_timed_out(Runtime& runtime, KernelState& k) {
  std::vector<i32> due;
  for (auto it = k.deadlines.begin(); it != k.deadlines.end() && it->first <= k.virtual_time_us;
       ++it) {
    due.push_back(it->second);
  }
  std::sort(due.begin(), due.end());
  for (const i32 uid : due) {
    GuestThread& thread = k.threads.at(uid);
    // A delay that runs out has simply ended and returns the result kept in wait.value; other
    // waits end with the timeout error.
    wake_thread(runtime, thread,
                thread.wait.type == WaitType::delay ? thread.wait.value : kErrorWaitTimeout);
  }
}

// The most urgent priority wins; among equals the running thread keeps the processor,
// then the ready thread with the earliest stamp.
GuestThread* choose_thread(KernelState& k, GuestThread* saved) {
  GuestThread* candidate = nullptr;
  if (!k.ready_queue.empty()) candidate = &k.threads.at(k.ready_queue.begin()->uid);
  // A lower number is more urgent: a running thread of priority 32 keeps going against a ready 32
  // but gives way to a 31. A thread that has just begun to wait is not running and cannot win
  // here.
  if (saved != nullptr && saved->state == ThreadState::running &&
      (candidate == nullptr || saved->priority <= candidate->priority)) {
    candidate = saved;
  }
  return candidate;
}

// The earlier of the next wait deadline and the next timed event, if any.
bool next_moment(const KernelState& k, u64& moment) {
  bool found = false;
  if (!k.deadlines.empty()) {
    moment = k.deadlines.begin()->first;
    found = true;
  }
  if (!k.timed_events.empty()) {
    const u64 event_time = k.timed_events.begin()->first;
    moment = found ? std::min(moment, event_time) : event_time;
    found = true;
  }
  return found;
}

std::vector<GuestThread*> collect_waiters(WaitType type, u32 id) {
  std::vector<GuestThread*> found;
  for (auto& [uid, thread] : kernel().threads) {
    if (thread.state == ThreadState::waiting && thread.wait.type == type && thread.wait.id == id) {
      found.push_back(&thread);
    }
  }
  return found;
}

void sort_by_priority(std::vector<GuestThread*>& threads) {
  std::stable_sort(threads.begin(), threads.end(), [](const GuestThread* a, const GuestThread* b) {
    return a->priority < b->priority;
  });
}

}  // namespace

void begin_wait(Runtime& runtime, AllegrexContext& ctx, WaitRecord wait) {
  KernelState& k = kernel();
  GuestThread* thread = current_thread();
  if (thread == nullptr) {
    runtime.record_error("Kernel wait without a current thread");
    return;
  }
  if (!k.interrupt_frames.empty()) {
    runtime.record_error("Blocking kernel wait inside an interrupt handler");
    return;
  }
  if (wait.timeout_address != 0) {
    // The guest's word holds a length in microseconds, turned here into an absolute time.
    wait.deadline = k.virtual_time_us + runtime.memory.load32(wait.timeout_address);
    wait.has_deadline = true;
  }
  wait.sequence = ++k.next_wait_sequence;
  make_waiting(k, *thread, wait);
  // Only a placeholder: wake_thread writes the real result into the saved context.
  ctx.v0() = 0;
  reschedule(runtime, ctx, true);
}

void wake_thread(Runtime& runtime, GuestThread& thread, u32 result) {
  if (thread.state != ThreadState::waiting) return;
  KernelState& k = kernel();
  const WaitRecord& wait = thread.wait;
  // Writes back the time left: a deadline of 5000 woken at 3200 stores 1800, and one that has
  // passed stores 0.
  if (wait.timeout_address != 0 && wait.has_deadline) {
    const u64 now = k.virtual_time_us;
    runtime.memory.store32(wait.timeout_address,
                           static_cast<u32>(wait.deadline > now ? wait.deadline - now : 0));
  }
  thread.context.v0() = result;
  make_ready(k, thread);
}

void wake_waiters(Runtime& runtime, WaitType type, u32 id, u32 result) {
  for (GuestThread* thread : find_waiters(type, id)) wake_thread(runtime, *thread, result);
}

std::vector<GuestThread*> find_waiters(WaitType type, u32 id) {
  std::vector<GuestThread*> found = collect_waiters(type, id);
  sort_by_priority(found);
  return found;
}

std::vector<GuestThread*> ordered_waiters(WaitType type, u32 id, u32 attributes) {
  std::vector<GuestThread*> found = collect_waiters(type, id);
  std::stable_sort(found.begin(), found.end(), [](const GuestThread* a, const GuestThread* b) {
    return a->wait.sequence < b->wait.sequence;
  });
  // Arrivals 1, 2, 3 with priorities 40, 32, 40 come out as 2, 1, 3 with this bit and as 1, 2, 3
  // without it; the stable sort keeps arrival order among equals.
  if ((attributes & 0x100) != 0) sort_by_priority(found);
  return found;
}

void wait_hle(Runtime& runtime, AllegrexContext& ctx, u32 id) {
  WaitRecord wait;
  wait.type = WaitType::hle;
  wait.id = id;
  begin_wait(runtime, ctx, wait);
}

bool wake_hle_waiter(Runtime& runtime, i32 uid, u32 id, u32 result) {
  KernelState& k = kernel();
  const auto it = k.threads.find(uid);
  if (it == k.threads.end()) return false;
  GuestThread& thread = it->second;
  // The type and id must match as well as the uid, so a late completion for another id cannot end
  // the thread's present wait.
  if (thread.state != ThreadState::waiting || thread.wait.type != WaitType::hle ||
      thread.wait.id != id) {
    return false;
  }
  wake_thread(runtime, thread, result);
  return true;
}

void delay_thread_until(Runtime& runtime, AllegrexContext& ctx, u64 time, u32 result) {
  WaitRecord wait;
  wait.type = WaitType::delay;
  wait.deadline = time;
  wait.has_deadline = true;
  wait.value = result;
  begin_wait(runtime, ctx, wait);
}

void finish_after_delay(Runtime& runtime, AllegrexContext& ctx, u32 result, u64 microseconds) {
  ctx.v0() = result;
  // An interrupt handler cannot block, so it gets the result at once without the delay.
  if (!kernel().interrupt_frames.empty()) return;
  delay_thread_until(runtime, ctx, kernel().virtual_time_us + microseconds, result);
}

void reschedule(Runtime& runtime, AllegrexContext& ctx, bool save_pc_from_ra) {
  KernelState& k = kernel();
  if (!k.interrupt_frames.empty()) return;
  GuestThread* saved = current_thread();
  if (saved != nullptr) {
    saved->context = ctx;
    // A kernel call resumes at its return address; a time slice resumes where it was cut off.
    if (save_pc_from_ra) saved->context.pc() = ctx.ra();
  }
  for (;;) {
    run_due_events(runtime, k);
    wake_timed_out(runtime, k);
    // Events may have changed the thread map; look the saved thread up again.
    saved = current_thread();
    if (GuestThread* chosen = choose_thread(k, saved)) {
      if (chosen == saved && saved->state == ThreadState::running) {
        // It kept the processor and nothing touched its saved registers: only the
        // resume point can differ from the live ones.
        ctx.pc() = saved->context.pc();
      } else {
        if (saved != nullptr && saved != chosen && saved->state == ThreadState::running) {
          make_ready(k, *saved);
        }
        load_thread(runtime, ctx, *chosen);
      }
      // Interrupts that timed events raised run on the thread that now has the processor.
      if (!k.pending_interrupts.empty()) deliver_interrupt(runtime, ctx, false);
      return;
    }
    u64 moment = 0;
    // With no deadline and no event, nothing is left that could make a thread ready, so the loop
    // ends in an error.
    if (!next_moment(k, moment)) break;
    if (moment > k.virtual_time_us && idle_advance_hook()) {
      // The hook may stop the jump early but not overshoot: from 1000 to 5000, an answer of 3000
      // is kept and 9000 becomes 5000. After a short step the loop looks for due work and asks
      // again.
      moment = std::clamp(idle_advance_hook()(k.virtual_time_us, moment), k.virtual_time_us, moment);
    }
    k.virtual_time_us = std::max(k.virtual_time_us, moment);
  }
  runtime.record_error(k.threads.empty() ? "All PSP threads have ended"
                                         : "Kernel deadlock: every PSP thread waits without a timeout");
}

void set_idle_advance_hook(IdleAdvanceHook hook) { idle_advance_hook() = std::move(hook); }

void yield_thread(Runtime& runtime, AllegrexContext& ctx) { reschedule(runtime, ctx, true); }

void slice_tick(Runtime& runtime, AllegrexContext& ctx) {
  KernelState& k = kernel();
  k.virtual_time_us += kSliceMicroseconds;
  if (k.current_uid != -1) reschedule(runtime, ctx, false);
}

}  // namespace talvok
