#pragma once
#include <functional>
#include <vector>

#include "talvok/kernel/kernel_state.h"

namespace talvok {

// Puts the running thread to sleep on `wait` and schedules another; afterwards the live
// registers may belong to another thread.
void begin_wait(kelprun::Runtime& runtime, AllegrexContext& ctx, WaitRecord wait);
// Ends a thread's wait with `result` in its saved v0; no reschedule.
void wake_thread(kelprun::Runtime& runtime, GuestThread& thread, u32 result);
void wake_waiters(kelprun::Runtime& runtime, WaitType type, u32 id, u32 result);
// Waiters by priority (ties in uid order).
std::vector<GuestThread*> find_waiters(WaitType type, u32 id);
// Waiters first come, first served; by priority first when attributes has 0x100.
std::vector<GuestThread*> ordered_waiters(WaitType type, u32 id, u32 attributes);

void wait_hle(kelprun::Runtime& runtime, AllegrexContext& ctx, u32 id);
bool wake_hle_waiter(kelprun::Runtime& runtime, i32 uid, u32 id, u32 result);
void delay_thread_until(kelprun::Runtime& runtime, AllegrexContext& ctx, u64 time, u32 result);
// v0 = result; outside an interrupt handler the caller then waits `microseconds` of
// virtual time and resumes with that result, so the call is seen to take time.
void finish_after_delay(kelprun::Runtime& runtime, AllegrexContext& ctx, u32 result,
                        u64 microseconds);

void reschedule(kelprun::Runtime& runtime, AllegrexContext& ctx, bool save_pc_from_ra);
void yield_thread(kelprun::Runtime& runtime, AllegrexContext& ctx);
// The time-slice callback: +100 µs, then a reschedule when a thread runs.
void slice_tick(kelprun::Runtime& runtime, AllegrexContext& ctx);

// Asked each time the scheduler, finding no thread ready, is about to move virtual time on from
// `now` to `moment`: it answers how far the clock may go (from `now` up to `moment`; the
// scheduler asks again until it reaches the moment), and may hold the host thread meanwhile (a
// copy that leads the copies it plays with waits for them there). Not part of the kernel's
// state: snapshots neither hold nor clear it.
using IdleAdvanceHook = std::function<u64(u64 now, u64 moment)>;
void set_idle_advance_hook(IdleAdvanceHook hook);

inline constexpr u64 kSliceDispatches = 4096;
inline constexpr u64 kSliceMicroseconds = 100;

}  // namespace talvok
