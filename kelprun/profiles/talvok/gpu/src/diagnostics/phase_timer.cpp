/*
 * Splits elapsed time between phases, leaving out rasterizing and surface work, which their own
 * counters already measure. Each reading pairs the clock with those counters, and stop books the
 * difference.
 */
#include "talvok/gpu/phase_timer.h"

#include <chrono>

#include "talvok/gpu/gpu_state.h"

namespace talvok {

ProfileReading profile_reading(const GpuState& g) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return {static_cast<u64>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
          g.raster.statistics.raster_nanoseconds + surface_nanoseconds(g.surfaces.counters)};
}

void PhaseTimer::start(int phase, ProfileReading at) {
  phase_ = phase;
  started_ = at;
  running_ = true;
}

void PhaseTimer::switch_to(int phase, ProfileReading at) {
  // One reading ends the old phase and starts the new, so no time falls between them.
  stop(at);
  start(phase, at);
}

void PhaseTimer::stop(ProfileReading at) {
  if (!running_) return;
  running_ = false;
  const u64 wall = at.now - started_.now;
  const u64 excluded = at.excluded - started_.excluded;
  // 900 ns with 300 excluded books 600; an exclusion above the wall time books 0 instead of
  // wrapping.
  const u64 own = wall > excluded ? wall - excluded : 0;
  totals_[static_cast<std::size_t>(phase_)] += own;
  elapsed_ += own;
}

}  // namespace talvok
