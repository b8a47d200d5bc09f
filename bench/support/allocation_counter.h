#pragma once
#include <benchmark/benchmark.h>

#include "counting_new.h"

// The allocations a timed loop made, per iteration, as a benchmark counter (every operator
// new of the process is counted).
class AllocationCounter {
 public:
  AllocationCounter() : before_(padcheck::allocations.load()) {}
  void report(benchmark::State& state) const {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(padcheck::allocations.load() - before_), benchmark::Counter::kAvgIterations);
  }

 private:
  std::uint64_t before_;
};
