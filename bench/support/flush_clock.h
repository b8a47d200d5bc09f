#pragma once
// Wall time and the whole process's CPU time (every thread's, the driver's included) over a
// benchmark's loop, a flush at a time: on a shared machine the CPU time says what the work cost
// when other builds take the cores.
#include <time.h>

#include <benchmark/benchmark.h>

namespace raster_bench {

struct FlushTimes {
  double wall_seconds = 0;  // a flush
  double cpu_seconds = 0;   // a flush, all threads
};

class FlushClock {
 public:
  FlushClock() : wall_(now(CLOCK_MONOTONIC)), cpu_(now(CLOCK_PROCESS_CPUTIME_ID)) {}

  // The times a flush since construction, also set as the state's "CPU ms a flush" counter.
  FlushTimes stop(benchmark::State& state) const {
    const double flushes = state.iterations() != 0 ? static_cast<double>(state.iterations()) : 1;
    FlushTimes t;
    t.wall_seconds = (now(CLOCK_MONOTONIC) - wall_) / flushes;
    t.cpu_seconds = (now(CLOCK_PROCESS_CPUTIME_ID) - cpu_) / flushes;
    state.counters["CPU ms a flush"] = t.cpu_seconds * 1e3;
    return t;
  }

 private:
  static double now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  double wall_;
  double cpu_;
};

}  // namespace raster_bench
