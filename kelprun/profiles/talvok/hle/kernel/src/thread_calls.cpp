/*
 * Answers the guest's thread calls: they look a thread up by uid in the shared kernel map, check
 * its state, change it and put the result in v0. A thread can be started or deleted only while
 * dormant, and termination makes it dormant first. Calls that end in a yield or reschedule set v0
 * before it, because the scheduler may load another thread's registers into ctx. Blocking calls
 * hand a WaitRecord or a wake time to the scheduler, which supplies the result later.
 */
#include "kelprun/runtime.h"
#include "kernel_calls.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"
#include "thread_transitions.h"

namespace talvok {

using kelprun::Runtime;

namespace {

bool priority_allowed(u32 priority) {
  // Compared as signed, since a guest value such as 0xFFFFFFFF means -1 here.
  const i32 value = static_cast<i32>(priority);
  return value >= kHighestPriority && value <= kLowestPriority;
}

GuestThread* find_thread(u32 uid) {
  auto& threads = kernel().threads;
  const auto it = threads.find(static_cast<i32>(uid));
  return it == threads.end() ? nullptr : &it->second;
}

void end_thread_call(Runtime& runtime, AllegrexContext& ctx, bool delete_thread) {
  end_current_thread(runtime, ctx, ctx.a0(), delete_thread);
}

constexpr u32 kErrorIllegalThread = 0x80020197;
constexpr u32 kErrorDormant = 0x800201A2;
constexpr u32 kErrorThreadTerminated = 0x800201AC;
constexpr u32 kErrorAlreadySuspended = 0x800201A3;
constexpr u32 kErrorNotSuspended = 0x800201A5;

// Ends another thread: its wait released, its exit status "terminated", the threads that
// wait for its end woken; with `delete_thread` its stack freed and its uid gone.
void terminate_thread(Runtime& runtime, AllegrexContext& ctx, bool delete_thread) {
  KernelState& k = kernel();
  GuestThread* thread = find_thread(ctx.arg(0));
  if (thread == nullptr) {
    ctx.v0() = kErrorNoThread;
    return;
  }
  // This path returns to its caller, so it cannot end the thread that is calling.
  if (thread->uid == k.current_uid) {
    ctx.v0() = kErrorIllegalThread;
    return;
  }
  if (thread->state == ThreadState::dormant) {
    ctx.v0() = kErrorDormant;
    return;
  }
  const i32 uid = thread->uid;
  make_dormant(k, *thread);
  thread->exit_status = kErrorThreadTerminated;
  for (auto& [other_uid, other] : k.threads) {
    // Waiters hold the uid of the thread they wait for in wait.id. Their wait returns 0; the
    // terminated status is read separately through thread_exit_status.
    if (other.state == ThreadState::waiting && other.wait.type == WaitType::threadend &&
        other.wait.id == static_cast<u32>(uid)) {
      wake_thread(runtime, other, 0);
    }
  }
  if (delete_thread) {
    // The stack base is read from the thread, so the block is freed before the map entry goes.
    k.partition.free_block(thread->stack_base);
    k.threads.erase(uid);
  }
  ctx.v0() = 0;
}

}  // namespace

void sceKernelCreateThread(Runtime& runtime, AllegrexContext& ctx) {
  if (!priority_allowed(ctx.arg(2))) {
    ctx.v0() = kErrorIllegalPriority;
    return;
  }
  ctx.v0() = create_thread(runtime, guest_name(runtime, ctx.arg(0)), ctx.arg(1),
                           static_cast<i32>(ctx.arg(2)), ctx.arg(3), ctx.arg(4));
}

void sceKernelStartThread(Runtime& runtime, AllegrexContext& ctx) {
  GuestThread* thread = find_thread(ctx.arg(0));
  if (thread == nullptr) {
    ctx.v0() = kErrorNoThread;
    return;
  }
  if (thread->state != ThreadState::dormant) {
    runtime.record_error("sceKernelStartThread on a thread that is not dormant: " +
                         describe_thread(*thread));
    return;
  }
  const u32 result = start_thread(runtime, *thread, ctx.arg(1), ctx.arg(2));
  ctx.v0() = result;
  // Only a successful start yields: the new thread may be more urgent than the caller and then
  // runs at once.
  if (result == 0) yield_thread(runtime, ctx);
}

void exit_thread(Runtime& runtime, AllegrexContext& ctx) { end_thread_call(runtime, ctx, false); }

void sceKernelExitDeleteThread(Runtime& runtime, AllegrexContext& ctx) {
  end_thread_call(runtime, ctx, true);
}

void thread_exit_status(Runtime&, AllegrexContext& ctx) {
  const GuestThread* thread = find_thread(ctx.arg(0));
  if (thread == nullptr) {
    ctx.v0() = kErrorNoThread;
  } else {
    // The exit status counts only once the thread is dormant; until then the guest gets
    // kErrorNotDormant.
    ctx.v0() = thread->state == ThreadState::dormant ? thread->exit_status : kErrorNotDormant;
  }
}

void sceKernelDeleteThread(Runtime& runtime, AllegrexContext& ctx) {
  GuestThread* thread = find_thread(ctx.arg(0));
  if (thread == nullptr) {
    ctx.v0() = kErrorNoThread;
    return;
  }
  // A live thread is not deleted here; sceKernelTerminateDeleteThread ends and deletes in one
  // call.
  if (thread->state != ThreadState::dormant) {
    runtime.record_error("sceKernelDeleteThread on a thread that is not dormant: " +
                         describe_thread(*thread));
    return;
  }
  KernelState& k = kernel();
  k.partition.free_block(thread->stack_base);
  k.threads.erase(thread->uid);
  ctx.v0() = 0;
}

void sceKernelWaitThreadEnd(Runtime& runtime, AllegrexContext& ctx) {
  const GuestThread* thread = find_thread(ctx.arg(0));
  if (thread == nullptr) {
    ctx.v0() = kErrorNoThread;
    return;
  }
  // A thread that has already ended gives no further wake-up, so the call succeeds at once instead
  // of parking the caller.
  if (thread->state == ThreadState::dormant) {
    ctx.v0() = 0;
    return;
  }
  WaitRecord wait;
  wait.type = WaitType::threadend;
  wait.id = ctx.arg(0);
  wait.timeout_address = ctx.arg(1);
  begin_wait(runtime, ctx, wait);
}

void sceKernelDelayThread(Runtime& runtime, AllegrexContext& ctx) {
  // The sum is 64 bits wide, so even the largest delay does not wrap. A delay of 0 still passes
  // through the scheduler and is due in the same pass.
  delay_thread_until(runtime, ctx, kernel().virtual_time_us + ctx.arg(0), 0);
}

void sceKernelGetThreadCurrentPriority(Runtime& runtime, AllegrexContext& ctx) {
  const GuestThread* thread = current_thread();
  if (thread == nullptr) {
    runtime.record_error("sceKernelGetThreadCurrentPriority without a current thread");
    return;
  }
  ctx.v0() = static_cast<u32>(thread->priority);
}

void change_thread_priority(Runtime& runtime, AllegrexContext& ctx) {
  GuestThread* running = current_thread();
  // Uid 0 stands for the calling thread, which can be null when there is none; the test below
  // covers both that and an unknown uid.
  GuestThread* thread = ctx.arg(0) == 0 ? running : find_thread(ctx.arg(0));
  if (thread == nullptr) {
    ctx.v0() = kErrorNoThread;
    return;
  }
  u32 priority = ctx.arg(1);
  // Priority 0 means the caller's own priority, also when the target is another thread: a caller
  // at 32 that passes 0 sets the target to 32.
  if (priority == 0 && running != nullptr) priority = static_cast<u32>(running->priority);
  if (!priority_allowed(priority)) {
    ctx.v0() = kErrorIllegalPriority;
    return;
  }
  set_thread_priority(kernel(), *thread, static_cast<i32>(priority));
  ctx.v0() = 0;
  yield_thread(runtime, ctx);
}

void sceKernelChangeCurrentThreadAttr(Runtime& runtime, AllegrexContext& ctx) {
  GuestThread* thread = current_thread();
  if (thread == nullptr) {
    runtime.record_error("sceKernelChangeCurrentThreadAttr without a current thread");
    return;
  }
  // Clears first and sets second, so a bit in both masks ends up set: 0x6 with clear 0x3 and set
  // 0x1 gives 0x5.
  thread->attributes = (thread->attributes & ~ctx.arg(0)) | ctx.arg(1);
  ctx.v0() = 0;
}

void sceKernelTerminateThread(Runtime& runtime, AllegrexContext& ctx) {
  terminate_thread(runtime, ctx, false);
}

void sceKernelTerminateDeleteThread(Runtime& runtime, AllegrexContext& ctx) {
  terminate_thread(runtime, ctx, true);
}

// Stacks start zeroed: the free size is the run of zero bytes from the stack's low end, the
// part no call has reached yet. Thread 0 is the calling thread.
void sceKernelGetThreadStackFreeSize(Runtime& runtime, AllegrexContext& ctx) {
  const GuestThread* thread = ctx.arg(0) == 0 ? current_thread() : find_thread(ctx.arg(0));
  if (thread == nullptr) {
    ctx.v0() = kErrorNoThread;
    return;
  }
  u32 free_bytes = 0;
  // The size test comes first, so the read stays inside the stack; an untouched stack gives its
  // full size. A first nonzero byte at offset 0xC00 gives 0xC00.
  while (free_bytes < thread->stack_size && runtime.memory.load8(thread->stack_base + free_bytes) == 0)
    ++free_bytes;
  ctx.v0() = free_bytes;
}

// Takes another live thread off the processor until its resume; a waiting thread keeps its
// wait. The calling thread and dormant threads are refused.
void sceKernelSuspendThread(Runtime&, AllegrexContext& ctx) {
  KernelState& k = kernel();
  GuestThread* thread = find_thread(ctx.arg(0));
  if (thread == nullptr) {
    ctx.v0() = kErrorNoThread;
  } else if (thread->uid == k.current_uid) {
    ctx.v0() = kErrorIllegalThread;
  } else if (thread->state == ThreadState::dormant) {
    ctx.v0() = kErrorDormant;
  } else if (thread->suspended) {
    ctx.v0() = kErrorAlreadySuspended;
  } else {
    // No reschedule is needed, as the target is not the running thread.
    make_suspended(k, *thread);
    ctx.v0() = 0;
  }
}

// Lifts a suspension; a thread made ready may take the processor from the caller.
void sceKernelResumeThread(Runtime& runtime, AllegrexContext& ctx) {
  KernelState& k = kernel();
  GuestThread* thread = find_thread(ctx.arg(0));
  if (thread == nullptr) {
    ctx.v0() = kErrorNoThread;
    return;
  }
  if (!thread->suspended) {
    ctx.v0() = kErrorNotSuspended;
    return;
  }
  make_resumed(k, *thread);
  ctx.v0() = 0;
  reschedule(runtime, ctx, true);
}

void sceKernelGetThreadId(Runtime&, AllegrexContext& ctx) {
  // slice_tick treats a current_uid of -1 as no current thread; a guest would see it as
  // 0xFFFFFFFF.
  ctx.v0() = static_cast<u32>(kernel().current_uid);
}

}  // namespace talvok
