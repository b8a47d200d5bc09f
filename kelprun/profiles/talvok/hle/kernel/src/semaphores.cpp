/*
 * Keeps guest semaphores as counters in the kernel state. A wait takes its count at once or parks
 * the thread with the needed amount in wait.value; a signal adds to the count and hands it to
 * waiters. Waiters refer to the semaphore by uid, not by pointer, which lets a delete remove it
 * first and wake them afterwards.
 */
#include "kelprun/runtime.h"
#include "kernel_calls.h"
#include "kernel_records.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"

namespace talvok {

using kelprun::Runtime;

void sceKernelCreateSema(Runtime& runtime, AllegrexContext& ctx) {
  KernelState& k = kernel();
  Semaphore sema;
  sema.name = guest_name(runtime, ctx.arg(0));
  sema.count = static_cast<i32>(ctx.arg(2));
  sema.max_count = static_cast<i32>(ctx.arg(3));
  const i32 uid = take_uid(k);
  k.semaphores.emplace(uid, std::move(sema));
  ctx.v0() = static_cast<u32>(uid);
}

void sceKernelDeleteSema(Runtime& runtime, AllegrexContext& ctx) {
  const u32 uid = ctx.arg(0);
  if (kernel().semaphores.erase(static_cast<i32>(uid)) == 0) {
    ctx.v0() = kErrorNoSemaphore;
    return;
  }
  wake_waiters(runtime, WaitType::sema, uid, kErrorWaitDeleted);
  ctx.v0() = 0;
  yield_thread(runtime, ctx);
}

void sceKernelSignalSema(Runtime& runtime, AllegrexContext& ctx) {
  const u32 uid = ctx.arg(0);
  Semaphore* sema = find_record(kernel().semaphores, uid);
  if (sema == nullptr) {
    ctx.v0() = kErrorNoSemaphore;
    return;
  }
  // Held in 64 bits, so the sum with the count cannot overflow before it is compared.
  const i64 signal = static_cast<i32>(ctx.arg(1));
  if (signal < 0 || sema->count + signal > sema->max_count) {
    runtime.record_error("sceKernelSignalSema overflow on '" + sema->name + "'");
    return;
  }
  sema->count += static_cast<i32>(signal);
  // Served strictly in wake order: a waiter that does not fit blocks those behind it.
  for (GuestThread* waiter : find_waiters(WaitType::sema, uid)) {
    const i32 needed = static_cast<i32>(waiter->wait.value);
    // With a count of 3 and waiters that need 2, 2 and 1, the first leaves 1, the second does not
    // fit, and the third stays asleep though 1 would do.
    if (sema->count < needed) break;
    sema->count -= needed;
    wake_thread(runtime, *waiter, 0);
  }
  ctx.v0() = 0;
  yield_thread(runtime, ctx);
}

void sceKernelWaitSema(Runtime& runtime, AllegrexContext& ctx) {
  const u32 uid = ctx.arg(0);
  Semaphore* sema = find_record(kernel().semaphores, uid);
  if (sema == nullptr) {
    ctx.v0() = kErrorNoSemaphore;
    return;
  }
  const i32 needed = static_cast<i32>(ctx.arg(1));
  // A need above max_count could never be met, so it is refused instead of parked.
  if (needed <= 0 || needed > sema->max_count) {
    runtime.record_error("sceKernelWaitSema with an illegal count on '" + sema->name + "'");
    return;
  }
  if (sema->count >= needed) {
    sema->count -= needed;
    ctx.v0() = 0;
    return;
  }
  WaitRecord wait;
  wait.type = WaitType::sema;
  wait.id = uid;
  wait.timeout_address = ctx.arg(2);
  wait.value = static_cast<u32>(needed);
  begin_wait(runtime, ctx, wait);
}

}  // namespace talvok
