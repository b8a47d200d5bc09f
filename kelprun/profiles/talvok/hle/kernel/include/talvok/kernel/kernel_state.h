#pragma once
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"
#include "talvok/kernel/kernel_objects.h"
#include "talvok/kernel/partition.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::i32;
using kelprun::i64;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// suspended: taken off the processor by another thread; a suspended thread that was waiting
// keeps its wait (`GuestThread::suspended` set) and becomes suspended when the wait ends.
enum class ThreadState : u32 { dormant = 0, ready = 1, running = 2, waiting = 3, suspended = 4 };

enum class WaitType : u32 {
  none = 0,
  delay = 1,
  sema = 2,
  eventflag = 3,
  threadend = 4,
  fpl = 5,
  vpl = 6,
  lwmutex = 7,
  hle = 8,
};

const char* thread_state_name(ThreadState state);
const char* wait_type_name(WaitType type);

struct WaitRecord {
  WaitType type = WaitType::none;
  u32 id = 0;
  u64 deadline = 0;  // virtual µs; meaningful only with has_deadline
  bool has_deadline = false;
  u32 timeout_address = 0;  // the caller's u32 µs variable; 0 = none
  u32 value = 0;
  u32 mode = 0;
  u32 out_address = 0;
  u64 sequence = 0;  // first come, first served among waiters
};

// A thread's state, priority and wait change only through the kernel's operations
// (start, wait, wake, reschedule, end, priority change), which keep the scheduler's
// indexes in KernelState in step with them.
struct GuestThread {
  i32 uid = 0;
  std::string name;
  u32 entry = 0;
  i32 initial_priority = 0;
  i32 priority = 0;  // lower is more urgent
  u32 attributes = 0;
  u32 stack_base = 0;
  u32 stack_size = 0;
  ThreadState state = ThreadState::dormant;
  bool suspended = false;  // set from a suspend until its resume
  u64 ready_sequence = 0;
  WaitRecord wait;
  u32 exit_status = 0;
  AllegrexContext context{};  // stale while the thread runs: its registers are live
};

// Continuations are copied with the kernel into snapshots and run again after a
// restore, so what they capture must be plain values: never a pointer or reference
// into kernel records or other state that a restore does not bring back.
using InterruptContinuation = std::function<void(kelprun::Runtime&, AllegrexContext&)>;
using GuestCallContinuation = std::function<void(kelprun::Runtime&, AllegrexContext&, u32 result)>;
using TimedAction = std::function<void(kelprun::Runtime&, u64 time)>;

struct InterruptRequest {
  u32 handler = 0;
  u32 arguments[3] = {};
  InterruptContinuation continuation;
};

struct InterruptFrame {
  AllegrexContext context{};
  InterruptContinuation continuation;
};

struct GuestCallFrame {
  AllegrexContext context{};
  GuestCallContinuation continuation;
};

struct TimedEvent {
  u64 id = 0;
  TimedAction action;
};

// Ready threads in the scheduler's order: most urgent priority, then earliest ready
// stamp. The running thread is not in it.
struct ReadyKey {
  i32 priority;
  u64 ready_sequence;
  i32 uid;
  auto operator<=>(const ReadyKey&) const = default;
};

// The whole kernel, one value: copying it copies every container and continuation.
struct KernelState {
  std::deque<InterruptRequest> pending_interrupts;
  std::vector<InterruptFrame> interrupt_frames;
  std::map<i32, std::vector<GuestCallFrame>> guest_call_frames;
  u32 interrupt_stack_top = 0;
  std::map<i32, GuestThread> threads;
  std::map<i32, Semaphore> semaphores;
  std::map<i32, EventFlag> event_flags;
  std::map<i32, MemoryBlock> memory_blocks;
  std::map<i32, KernelCallback> callbacks;
  std::map<i32, FixedPool> fixed_pools;
  std::map<i32, VariablePool> variable_pools;
  std::map<i32, ModuleRecord> modules;
  std::map<i32, LwMutex> lw_mutexes;
  std::multimap<u64, TimedEvent> timed_events;
  u64 next_event_id = 1;
  u64 next_wait_sequence = 0;
  Partition partition;
  i32 next_uid = 256;
  i32 current_uid = -1;
  u64 next_ready_sequence = 0;
  u64 virtual_time_us = 0;
  u32 gp = 0;
  i32 main_module_uid = 0;
  u32 main_module_start = 0x08804000;
  u32 main_module_end = 0;
  u32 sdk_version = 0;
  u32 compiler_version = 0;
  u32 interrupts_enabled = 1;
  i64 clock_base_100ns = 0;

  // Indexes kept by the thread-state changes so that the scheduler never walks every
  // thread: the ready threads in their order, and the waits with a deadline.
  std::set<ReadyKey> ready_queue;
  std::set<std::pair<u64, i32>> deadlines;  // (deadline, uid)
};

// The one live kernel of the process (reached by handlers, stubs and the slice
// callback, which receive only the Runtime) and its reset for tests.
KernelState& kernel();
void reset_kernel();

// Takes the next object id.
i32 take_uid(KernelState& k);

}  // namespace talvok
