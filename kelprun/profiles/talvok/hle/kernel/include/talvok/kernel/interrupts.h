#pragma once
#include "talvok/kernel/kernel_state.h"

namespace talvok {

// Guest addresses of the native return stubs (no guest code lives there).
inline constexpr u32 kThreadReturnAddress = 0;
inline constexpr u32 kInterruptReturnAddress = 4;
inline constexpr u32 kGuestCallReturnAddress = 8;
inline constexpr u32 kInterruptStackSize = 0x4000;

// Queues the request and tries to deliver it. save_pc_from_ra is set by host handlers,
// whose thread resumes after its call.
void queue_interrupt(kelprun::Runtime& runtime, AllegrexContext& ctx, bool save_pc_from_ra,
                     InterruptRequest request);
bool deliver_interrupt(kelprun::Runtime& runtime, AllegrexContext& ctx, bool save_pc_from_ra);
bool in_interrupt();

// From a host handler: the calling thread runs `function` next, on its own stack; the
// continuation gets the result when it returns to the guest-call stub.
void call_guest(kelprun::Runtime& runtime, AllegrexContext& ctx, u32 function, const u32 args[4],
                GuestCallContinuation continuation);

bool return_from_thread(kelprun::Runtime& runtime, AllegrexContext& ctx);
bool return_from_interrupt(kelprun::Runtime& runtime, AllegrexContext& ctx);
bool return_from_guest_call(kelprun::Runtime& runtime, AllegrexContext& ctx);

bool callback_exists(i32 uid);

// Kernel_Library handlers of the interrupt switch.
void suspend_interrupts(kelprun::Runtime& runtime, AllegrexContext& ctx);
void resume_interrupts(kelprun::Runtime& runtime, AllegrexContext& ctx);

}  // namespace talvok
