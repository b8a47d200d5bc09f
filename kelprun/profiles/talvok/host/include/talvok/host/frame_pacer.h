#pragma once
#include <iosfwd>

#include "kelprun/types.h"

namespace talvok {

// The clock frames are paced on: a monotonic time in nanoseconds, an absolute sleep and a
// yield of the thread. Tests give a fake one.
class PaceClock {
 public:
  virtual ~PaceClock() = default;
  virtual kelprun::i64 now_ns() = 0;
  virtual void sleep_until_ns(kelprun::i64 time_ns) = 0;
  virtual void yield() = 0;
};

// The monotonic system clock, sleeping with absolute clock_nanosleep.
PaceClock& system_pace_clock();

// What pacing keeps from frame to frame: the base, the pair of a clock time and the guest's
// virtual time the frames' times are counted from.
struct PacingBase {
  kelprun::i64 base_ns = 0;
  kelprun::u64 base_virtual_us = 0;
  bool valid = false;
  kelprun::u64 clock_restarts = 0;  // restarts for running more than 100 ms late
  bool bad_speed_logged = false;
};

// One frame's pacing: its virtual time and, once computed, the clock time it is due at.
struct PaceContext {
  kelprun::i64 target_ns = 0;
  kelprun::u64 virtual_us = 0;
  bool target_valid = false;
};

// Sleeps to 2 ms before `target_ns`, then yields until the clock reaches it.
void wait_until_ns(PaceClock& clock, kelprun::i64 target_ns);

inline constexpr int kNormalSpeed = 10;  // speeds are in tenths
// The span of one 60 Hz frame at a speed in tenths (16,683,000 ns at normal speed).
kelprun::i64 frame_period_ns(int speed);

// Waits until the frame is due. With `wait` the wait sleeps to 2 ms before the time and
// yields for the rest; without it sleeps to the time (the picture was already shown). A frame
// due in the past is not waited for; one more than 100 ms late, or one whose virtual time lies
// before the base (a restored snapshot), restarts the base at the current time. Only a late
// frame that was waited for counts in `clock_restarts`. A speed of 0 or below paces at normal
// speed, reported once on `log`.
void pace_frame(PacingBase& base, PaceContext& frame, int speed, bool wait, PaceClock& clock, std::ostream& log);

}  // namespace talvok
