#include "talvok/display/vblank_clock.h"
#include "talvok/ctrl/controller.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

using kelprun::u64;

ControllerState& controller_state() {
  static ControllerState state;
  return state;
}

// Samples are numbered from 1: with a cycle, one each cycle_us from the origin; without one,
// one each vertical blank.
u64 current_sample_index() {
  const ControllerState& s = controller_state();
  const u64 t = virtual_time();
  if (s.cycle_us != 0) return (t - s.base_time_us) / s.cycle_us + s.base_index;
  return vcount_at(t) - vcount_at(s.base_time_us) + s.base_index;
}

u64 sample_time(u64 n) {
  const ControllerState& s = controller_state();
  if (n <= s.base_index) return s.base_time_us;
  if (s.cycle_us != 0) return s.base_time_us + (n - s.base_index) * s.cycle_us;
  return vblank_start_time(n - s.base_index + vcount_at(s.base_time_us));
}

}  // namespace talvok
