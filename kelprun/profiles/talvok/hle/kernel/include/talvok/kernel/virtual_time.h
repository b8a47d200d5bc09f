#pragma once
#include "talvok/kernel/kernel_state.h"

namespace talvok {

u64 virtual_time();
// Moves the clock on; no reschedule, no events run.
void advance_virtual_time(u64 microseconds);

// Runs `action` inside the scheduler once virtual time reaches `time`, after any
// events already scheduled for that time. Returns the event's id.
u64 schedule_timed_event(u64 time, TimedAction action);
void cancel_timed_event(u64 id);

// The guest wall clock is this moment plus the virtual time.
void set_clock_base(u64 seconds);
// The clock base a boot takes: TALVOK_CLOCK_BASE (seconds since 1970, C notation) when
// set, so that tests and determinism runs repeat; else the host's wall clock.
i64 boot_clock_base_100ns();

}  // namespace talvok
