/*
 * Lets host code run guest functions: queued interrupt handlers, and functions called for a thread
 * through call_guest. Both save the context in a frame, point the registers at the guest function
 * and set ra to a special return address; return_from_interrupt or return_from_guest_call then
 * pops the frame, restores the registers and runs the continuation. Interrupts wait in one queue
 * and run one at a time, while guest calls stack up per thread uid and can nest.
 */
#include "talvok/kernel/interrupts.h"

#include "kelprun/runtime.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"

namespace talvok {

using kelprun::Runtime;

namespace {

constexpr u32 kHandlerFrame = 64;

}  // namespace

void queue_interrupt(Runtime& runtime, AllegrexContext& ctx, bool save_pc_from_ra,
                     InterruptRequest request) {
  kernel().pending_interrupts.push_back(std::move(request));
  deliver_interrupt(runtime, ctx, save_pc_from_ra);
}

bool deliver_interrupt(Runtime& runtime, AllegrexContext& ctx, bool save_pc_from_ra) {
  KernelState& k = kernel();
  // A refused request stays queued; resume_interrupts and return_from_interrupt try again.
  if (!k.interrupt_frames.empty() || k.interrupts_enabled == 0 || k.pending_interrupts.empty() ||
      runtime.stopped()) {
    return false;
  }
  InterruptRequest request = std::move(k.pending_interrupts.front());
  k.pending_interrupts.pop_front();

  InterruptFrame frame;
  frame.context = ctx;
  // Inside a host call the thread must go on at its caller, so ra becomes the saved pc.
  if (save_pc_from_ra) frame.context.pc() = ctx.ra();
  frame.continuation = std::move(request.continuation);
  k.interrupt_frames.push_back(std::move(frame));

  // The handler borrows the interrupted thread: only these registers change.
  ctx.pc() = request.handler;
  ctx.a0() = request.arguments[0];
  ctx.a1() = request.arguments[1];
  ctx.a2() = request.arguments[2];
  ctx.sp() = k.interrupt_stack_top - kHandlerFrame;
  ctx.ra() = kInterruptReturnAddress;
  return true;
}

bool in_interrupt() { return !kernel().interrupt_frames.empty(); }

void call_guest(Runtime& runtime, AllegrexContext& ctx, u32 function, const u32 args[4],
                GuestCallContinuation continuation) {
  KernelState& k = kernel();
  if (k.current_uid == -1 || !k.interrupt_frames.empty()) {
    runtime.record_error("Guest call from HLE outside a thread");
    return;
  }
  GuestCallFrame frame;
  frame.context = ctx;
  frame.context.pc() = ctx.ra();
  frame.continuation = std::move(continuation);
  k.guest_call_frames[k.current_uid].push_back(std::move(frame));

  ctx.pc() = function;
  ctx.a0() = args[0];
  ctx.a1() = args[1];
  ctx.a2() = args[2];
  ctx.a3() = args[3];
  // Rounding down keeps sp 16-byte aligned: 0x09FFF7B8 less 64 is 0x09FFF778, which becomes
  // 0x09FFF770.
  ctx.sp() = (ctx.sp() - kHandlerFrame) & ~u32{15};
  ctx.ra() = kGuestCallReturnAddress;
}

bool return_from_thread(Runtime& runtime, AllegrexContext& ctx) {
  end_current_thread(runtime, ctx, ctx.v0(), false);
  return true;
}

bool return_from_interrupt(Runtime& runtime, AllegrexContext& ctx) {
  KernelState& k = kernel();
  if (k.interrupt_frames.empty()) {
    runtime.record_error("Interrupt return without an interrupt frame");
    return true;
  }
  InterruptFrame frame = std::move(k.interrupt_frames.back());
  // Popped before the continuation runs, so that an interrupt queued there can be delivered at
  // once.
  k.interrupt_frames.pop_back();
  ctx = frame.context;
  if (frame.continuation) frame.continuation(runtime, ctx);
  if (!runtime.stopped() && k.interrupt_frames.empty() && !deliver_interrupt(runtime, ctx, false)) {
    reschedule(runtime, ctx, false);
  }
  return true;
}

bool return_from_guest_call(Runtime& runtime, AllegrexContext& ctx) {
  KernelState& k = kernel();
  const auto it = k.guest_call_frames.find(k.current_uid);
  if (it == k.guest_call_frames.end() || it->second.empty()) {
    runtime.record_error("Guest call return without a guest call frame");
    return true;
  }
  GuestCallFrame frame = std::move(it->second.back());
  it->second.pop_back();
  if (it->second.empty()) k.guest_call_frames.erase(it);
  // The result must be read before the saved context overwrites v0.
  const u32 result = ctx.v0();
  ctx = frame.context;
  if (frame.continuation) frame.continuation(runtime, ctx, result);
  return true;
}

bool callback_exists(i32 uid) { return kernel().callbacks.contains(uid); }

// The old flag goes to v0 for the guest to hand back in a0. Nested pairs then work: the inner
// suspend gets 0, so its resume leaves interrupts off, and the outer one gets 1.
void suspend_interrupts(Runtime&, AllegrexContext& ctx) {
  KernelState& k = kernel();
  ctx.v0() = k.interrupts_enabled;
  k.interrupts_enabled = 0;
}

void resume_interrupts(Runtime& runtime, AllegrexContext& ctx) {
  kernel().interrupts_enabled = ctx.a0() != 0 ? 1 : 0;
  deliver_interrupt(runtime, ctx, true);
}

}  // namespace talvok
