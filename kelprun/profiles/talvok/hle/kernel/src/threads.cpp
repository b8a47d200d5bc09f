/*
 * Carries guest threads through their life: a stack and a record at creation, a first frame and
 * register context at start, and clean-up at the end. Starting only fills the saved context and
 * queues the thread; load_thread later copies that context into the live registers and marks the
 * thread running. Ending makes the thread dormant, wakes those waiting for its end and hands over
 * to the scheduler. The thread map, the partition and current_uid in the kernel state are shared
 * by these steps.
 */
#include "talvok/kernel/threads.h"

#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "thread_transitions.h"

namespace talvok {

using kelprun::Runtime;

namespace {

constexpr u32 kMinimumStack = 512;
constexpr u32 kStackAlignment = 256;
constexpr u32 kControlUid = 192;
constexpr u32 kControlStackBase = 200;
constexpr u32 kControlEnd0 = 248;
constexpr u32 kControlEnd1 = 252;
// Gap between the initial stack pointer and whatever lies above it, the argument block or the
// control area.
constexpr u32 kFrameBelowArguments = 64;
constexpr u32 kK0 = 26;
constexpr u64 kNameLimit = 32;

// The argument block's size on the stack: the length rounded down after adding 15.
u64 argument_block_size(u32 length) { return (static_cast<u64>(length) + 15) & ~u64{15}; }

}  // namespace

// Returns the new uid, or kErrorNoMemory when no stack can be had. The thread is only recorded
// here; start_thread gives it a context and queues it.
u32 create_thread(Runtime& runtime, const std::string& name, u32 entry, i32 priority,
                  u32 stack_size, u32 attributes) {
  KernelState& k = kernel();
  // Rounds up to 256 bytes, with 512 as the least: 600 becomes 768. The sum is done in 64 bits
  // because a size such as 0xFFFFFF01 rounds to 0x100000000, which the next check refuses instead
  // of letting it wrap to 0.
  const u64 rounded = stack_size < kMinimumStack
                          ? kMinimumStack
                          : (static_cast<u64>(stack_size) + kStackAlignment - 1) &
                                ~u64{kStackAlignment - 1};
  if (rounded > 0xFFFFFFFFu) return kErrorNoMemory;
  const u32 size = static_cast<u32>(rounded);
  const u32 base = k.partition.allocate_high(size, kStackAlignment);
  if (base == 0) return kErrorNoMemory;

  GuestThread thread;
  thread.uid = take_uid(k);
  thread.name = name;
  thread.entry = entry;
  thread.initial_priority = priority;
  thread.priority = priority;
  thread.attributes = attributes;
  thread.stack_base = base;
  thread.stack_size = size;
  thread.exit_status = kExitStatusNeverStarted;
  runtime.memory.zero(base, size);
  const i32 uid = thread.uid;
  k.threads.emplace(uid, std::move(thread));
  return static_cast<u32>(uid);
}

// Lays out the stack from its high end down: control area, argument block, 64-byte gap, stack
// pointer. With 33 argument bytes the block takes 48, so sp is 112 below the control area. On an
// oversized argument it returns before touching memory or the thread.
u32 start_thread(Runtime& runtime, GuestThread& thread, u32 argument_length,
                 u32 argument_address) {
  KernelState& k = kernel();
  // Length and address must both be nonzero; otherwise the thread starts with a0 and a1 both 0.
  const bool has_arguments = argument_length != 0 && argument_address != 0;
  // create_thread gives at least 512 bytes, more than the control area, so this does not wrap.
  const u64 room = thread.stack_size - kThreadControlSize;
  if (has_arguments && argument_block_size(argument_length) + kFrameBelowArguments > room) {
    return kErrorIllegalArgument;
  }

  const u32 top = thread.stack_base + thread.stack_size - kThreadControlSize;
  auto& memory = runtime.memory;
  memory.zero(top, kThreadControlSize);
  memory.store32(thread.stack_base, static_cast<u32>(thread.uid));
  memory.store32(top + kControlUid, static_cast<u32>(thread.uid));
  memory.store32(top + kControlStackBase, thread.stack_base);
  memory.store32(top + kControlEnd0, 0xFFFFFFFFu);
  memory.store32(top + kControlEnd1, 0xFFFFFFFFu);

  u32 block = 0;
  if (has_arguments) {
    block = top - static_cast<u32>(argument_block_size(argument_length));
    // Through a buffer, so that overlapping ranges copy correctly; the length fits the
    // stack, checked above.
    std::vector<u8> bytes(argument_length);
    memory.copy_out(argument_address, bytes);
    memory.copy_in(block, bytes);
  }

  AllegrexContext& ctx = thread.context;
  // A restarted thread begins with a fresh context, with no register values left from its last
  // run.
  ctx = AllegrexContext{};
  ctx.pc() = thread.entry;
  ctx.a0() = has_arguments ? argument_length : 0;
  ctx.a1() = block;
  ctx.gpr(kK0) = top;
  ctx.gpr(AllegrexContext::kGp) = k.gp;
  const u32 sp = (has_arguments ? block : top) - kFrameBelowArguments;
  ctx.sp() = sp;
  ctx.gpr(AllegrexContext::kFp) = sp;
  // When the entry function returns, it lands on the thread-return stub at this address.
  ctx.ra() = kThreadReturnAddress;

  // Undoes priority changes from an earlier run. It must precede make_ready, which builds the
  // queue key from the priority.
  thread.priority = thread.initial_priority;
  thread.exit_status = 0;
  make_ready(k, thread);
  return 0;
}

// Refused, with an error recorded and the thread unchanged, when there is no current thread or an
// interrupt frame is active. The exit status is stored before any waiter is woken.
void end_current_thread(Runtime& runtime, AllegrexContext& ctx, u32 exit_status,
                        bool delete_thread) {
  KernelState& k = kernel();
  GuestThread* ending = current_thread();
  if (ending == nullptr) {
    runtime.record_error("Thread exit without a current thread");
    return;
  }
  if (!k.interrupt_frames.empty()) {
    runtime.record_error("Thread exit inside an interrupt handler");
    return;
  }
  const i32 uid = ending->uid;
  make_dormant(k, *ending);
  ending->exit_status = exit_status;
  for (auto& [other_uid, other] : k.threads) {
    if (other.state == ThreadState::waiting && other.wait.type == WaitType::threadend &&
        other.wait.id == static_cast<u32>(uid)) {
      wake_thread(runtime, other, 0);
    }
  }
  if (delete_thread) {
    // The stack address is read from the record, so the block is freed before the erase, after
    // which the pointer to the record is dangling.
    k.partition.free_block(ending->stack_base);
    k.threads.erase(uid);
  }
  // The ended thread must no longer count as current when the scheduler picks the next one.
  k.current_uid = -1;
  // One thread that is not dormant is enough to reschedule, even if it is waiting or suspended.
  // Only when all are dormant is the end of the program recorded as an error.
  for (const auto& [other_uid, other] : k.threads) {
    if (other.state != ThreadState::dormant) {
      reschedule(runtime, ctx, false);
      return;
    }
  }
  runtime.record_error("All PSP threads have ended");
}

// Null when current_uid has no record, as after a thread has ended. The pointer leads into the
// thread map and is good until that entry is erased.
GuestThread* current_thread() {
  KernelState& k = kernel();
  const auto it = k.threads.find(k.current_uid);
  return it == k.threads.end() ? nullptr : &it->second;
}

i32 current_thread_id() { return kernel().current_uid; }

i32 current_thread_priority() {
  const GuestThread* thread = current_thread();
  return thread != nullptr ? thread->priority : 0;
}

std::string describe_thread(const GuestThread& thread) {
  std::string text = "uid=" + std::to_string(thread.uid) + " '" + thread.name +
                     "' prio=" + std::to_string(thread.priority) + " " +
                     thread_state_name(thread.state);
  if (thread.state == ThreadState::waiting) {
    text += std::string(" on ") + wait_type_name(thread.wait.type) + " " +
            std::to_string(thread.wait.id);
  }
  return text + " pc=" + kelprun::format_hex32(thread.context.pc());
}

std::string guest_name(Runtime& runtime, u32 address) {
  if (address == 0) return {};
  return runtime.memory.read_string(address, kNameLimit);
}

u32 sdk_version() { return kernel().sdk_version; }

// Replaces all of ctx, so the registers of the outgoing thread must have been saved before this
// call.
void load_thread(Runtime&, AllegrexContext& ctx, GuestThread& thread) {
  KernelState& k = kernel();
  make_running(k, thread);
  k.current_uid = thread.uid;
  ctx = thread.context;
  kelprun::set_current_thread(thread.uid, thread.name);
}

}  // namespace talvok
