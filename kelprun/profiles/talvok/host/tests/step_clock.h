#pragma once
#include "talvok/host/frame_pacer.h"

namespace talvok {

// A clock that moves only when slept on or yielded (50 us a yield).
class StepClock : public PaceClock {
 public:
  static constexpr kelprun::i64 kStartNs = 1'000'000'000'000;
  kelprun::i64 now_ns() override { return now; }
  void sleep_until_ns(kelprun::i64 time_ns) override {
    ++sleeps;
    if (time_ns > now) now = time_ns;
  }
  void yield() override { now += 50'000; }
  kelprun::i64 now = kStartNs;
  int sleeps = 0;
};

}  // namespace talvok
