/*
 * Keeps event flags as records by uid, each a 32-bit word on which threads wait for patterns. A
 * wait that can be met takes its bits at once; otherwise its pattern, mode and output address are
 * stored in the thread's wait record, and a later set finishes the job on the sleeper's behalf.
 * Both paths share the same test and the same clearing, so a woken thread sees what an immediate
 * success would have given.
 */
#include "kelprun/runtime.h"
#include "kernel_calls.h"
#include "kernel_records.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"

namespace talvok {

using kelprun::Runtime;

namespace {

constexpr u32 kModeOr = 0x01;
constexpr u32 kModeClearAll = 0x10;
constexpr u32 kModeClearPattern = 0x20;

// A pattern of 0 is satisfied at once in AND mode and never in OR mode.
bool satisfied(u32 bits, u32 pattern, u32 mode) {
  // With bits 6 and pattern 3 the common part is 2: enough in OR mode, not in AND mode, which
  // needs all of 3.
  const u32 common = bits & pattern;
  return (mode & kModeOr) != 0 ? common != 0 : common == pattern;
}

// A satisfied wait or poll: the bits as they were go out, then the mode's clearing.
void take_bits(Runtime& runtime, EventFlag& flag, u32 pattern, u32 mode, u32 bits_address) {
  if (bits_address != 0) runtime.memory.store32(bits_address, flag.bits);
  // Clear-all wins when both clearing modes are set.
  if ((mode & kModeClearAll) != 0) {
    flag.bits = 0;
  } else if ((mode & kModeClearPattern) != 0) {
    flag.bits &= ~pattern;
  }
}

}  // namespace

void sceKernelCreateEventFlag(Runtime& runtime, AllegrexContext& ctx) {
  KernelState& k = kernel();
  EventFlag flag;
  flag.name = guest_name(runtime, ctx.arg(0));
  flag.attributes = ctx.arg(1);
  flag.bits = ctx.arg(2);
  const i32 uid = take_uid(k);
  k.event_flags.emplace(uid, std::move(flag));
  ctx.v0() = static_cast<u32>(uid);
}

void sceKernelDeleteEventFlag(Runtime& runtime, AllegrexContext& ctx) {
  const u32 uid = ctx.arg(0);
  if (kernel().event_flags.erase(static_cast<i32>(uid)) == 0) {
    ctx.v0() = kErrorNoEventFlag;
    return;
  }
  // The record is already gone here, so a woken thread that uses the uid again gets the
  // no-such-flag error.
  wake_waiters(runtime, WaitType::eventflag, uid, kErrorWaitDeleted);
  // The result must be in v0 before the yield, since afterwards the live registers may belong to
  // another thread.
  ctx.v0() = 0;
  yield_thread(runtime, ctx);
}

void sceKernelSetEventFlag(Runtime& runtime, AllegrexContext& ctx) {
  const u32 uid = ctx.arg(0);
  EventFlag* flag = find_record(kernel().event_flags, uid);
  if (flag == nullptr) {
    ctx.v0() = kErrorNoEventFlag;
    return;
  }
  // Bits are only added. With bits 1, setting 4 gives 5, and waiters are tested against 5, not
  // against 4 alone.
  flag->bits |= ctx.arg(1);
  // Each waiter sees the bits that the ones before it in this pass left.
  for (GuestThread* waiter : find_waiters(WaitType::eventflag, uid)) {
    const WaitRecord& wait = waiter->wait;
    // An unmet waiter does not end the pass: a less urgent one with a different pattern may still
    // be satisfied.
    if (!satisfied(flag->bits, wait.value, wait.mode)) continue;
    take_bits(runtime, *flag, wait.value, wait.mode, wait.out_address);
    wake_thread(runtime, *waiter, 0);
  }
  ctx.v0() = 0;
  yield_thread(runtime, ctx);
}

void sceKernelClearEventFlag(Runtime&, AllegrexContext& ctx) {
  EventFlag* flag = find_record(kernel().event_flags, ctx.arg(0));
  if (flag == nullptr) {
    ctx.v0() = kErrorNoEventFlag;
    return;
  }
  // The argument is the mask of bits to keep, not of those to clear: bits 7 with argument 5 leave
  // 5.
  flag->bits &= ctx.arg(1);
  ctx.v0() = 0;
}

void sceKernelWaitEventFlag(Runtime& runtime, AllegrexContext& ctx) {
  const u32 uid = ctx.arg(0);
  EventFlag* flag = find_record(kernel().event_flags, uid);
  if (flag == nullptr) {
    ctx.v0() = kErrorNoEventFlag;
    return;
  }
  const u32 pattern = ctx.arg(1);
  const u32 mode = ctx.arg(2);
  if (satisfied(flag->bits, pattern, mode)) {
    take_bits(runtime, *flag, pattern, mode, ctx.arg(3));
    ctx.v0() = 0;
    return;
  }
  WaitRecord wait;
  wait.type = WaitType::eventflag;
  wait.id = uid;
  wait.timeout_address = ctx.arg(4);
  wait.value = pattern;
  wait.mode = mode;
  wait.out_address = ctx.arg(3);
  // No result is set here; whoever ends the wait puts it in the thread's saved v0.
  begin_wait(runtime, ctx, wait);
}

void sceKernelPollEventFlag(Runtime& runtime, AllegrexContext& ctx) {
  EventFlag* flag = find_record(kernel().event_flags, ctx.arg(0));
  if (flag == nullptr) {
    ctx.v0() = kErrorNoEventFlag;
    return;
  }
  const u32 pattern = ctx.arg(1);
  const u32 mode = ctx.arg(2);
  const u32 bits_address = ctx.arg(3);
  if (satisfied(flag->bits, pattern, mode)) {
    take_bits(runtime, *flag, pattern, mode, bits_address);
    ctx.v0() = 0;
    return;
  }
  // A failed poll still reports the current bits, but clears nothing.
  if (bits_address != 0) runtime.memory.store32(bits_address, flag->bits);
  ctx.v0() = kErrorPollFailed;
}

}  // namespace talvok
