/*
 * Holds each frame back until the wall-clock time that its virtual time maps to, counted from a
 * base that ties the two clocks together. Measuring from the base and not from the last frame
 * keeps small waiting errors from adding up. A frame that is far too late, or whose virtual time
 * went back, starts a new base.
 */
#include "talvok/host/frame_pacer.h"

#include <sched.h>
#include <time.h>

#include <ostream>

namespace talvok {
namespace {

constexpr kelprun::i64 kRestartLateNs = 100'000'000;
constexpr kelprun::i64 kSpinNs = 2'000'000;

class SystemPaceClock : public PaceClock {
 public:
  kelprun::i64 now_ns() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<kelprun::i64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  }
  void sleep_until_ns(kelprun::i64 time_ns) override {
    const timespec until{static_cast<time_t>(time_ns / 1'000'000'000), static_cast<long>(time_ns % 1'000'000'000)};
    // The deadline is absolute, so a sleep cut short by a signal begins again without growing
    // longer.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
  }
  void yield() override { sched_yield(); }
};

void restart_base(PacingBase& base, PaceContext& frame, kelprun::i64 now) {
  base.base_ns = now;
  base.base_virtual_us = frame.virtual_us;
  frame.target_valid = false;
}

}  // namespace

PaceClock& system_pace_clock() {
  static SystemPaceClock clock;
  return clock;
}

// The speed is in tenths and, as the divisor, must not be 0: 10 gives 16683 us, 5 gives 33366 us.
kelprun::i64 frame_period_ns(int speed) { return static_cast<kelprun::i64>(166830 / speed) * 1000; }

void pace_frame(PacingBase& base, PaceContext& frame, int speed, bool wait, PaceClock& clock, std::ostream& log) {
  if (!base.valid) return;
  if (speed <= 0) {
    if (!base.bad_speed_logged) log << "[host] pacing at normal speed: the speed " << speed << " is not above 0\n";
    base.bad_speed_logged = true;
    speed = kNormalSpeed;
  }
  // The difference below is unsigned and would wrap to a huge one.
  if (frame.virtual_us < base.base_virtual_us) {
    restart_base(base, frame, clock.now_ns());
    return;
  }
  const kelprun::u64 game_us = frame.virtual_us - base.base_virtual_us;
  // At speed 5, 16683 us of game time end 33,366,000 ns after the base.
  frame.target_ns = static_cast<kelprun::i64>(game_us * 10 / static_cast<kelprun::u64>(speed) * 1000) + base.base_ns;
  frame.target_valid = true;
  const kelprun::i64 now = clock.now_ns();
  if (now >= frame.target_ns) {
    // A frame up to 100 ms late keeps the base, so the next ones can catch up.
    if (now - frame.target_ns > kRestartLateNs) {
      // Without the wait the picture was shown when it was drawn, which is never late: the base
      // moves on uncounted, so a run without pacing reports no restarts.
      if (wait) ++base.clock_restarts;
      restart_base(base, frame, now);
    }
    return;
  }
  if (!wait) {
    clock.sleep_until_ns(frame.target_ns);
    return;
  }
  wait_until_ns(clock, frame.target_ns);
}

void wait_until_ns(PaceClock& clock, kelprun::i64 target_ns) {
  // With 5 ms to go it sleeps for 3 and yields through the last 2, since a sleep may wake late.
  if (target_ns - clock.now_ns() > kSpinNs) clock.sleep_until_ns(target_ns - kSpinNs);
  while (clock.now_ns() < target_ns) clock.yield();
}

}  // namespace talvok
