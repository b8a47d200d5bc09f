#include "kelprun/runtime.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/display/vblank_clock.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

namespace {

// A vertical blank that begins sooner than this is missed: the wait takes the next one.
constexpr kelprun::u64 kMissedStartMicroseconds = 116;

}  // namespace

void wait_next_vblank(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
  if (in_interrupt()) return;
  const kelprun::u64 now = virtual_time();
  const kelprun::u64 n = vcount_at(now);
  display_state().vblank_waits += 1;
  const kelprun::u64 next = vblank_start_time(n + 1);
  const kelprun::u64 target =
      next - now < kMissedStartMicroseconds ? vblank_start_time(n + 2) : next;
  delay_thread_until(runtime, ctx, target, 0);
}

}  // namespace talvok
