/*
 * Maps requested clocks in MHz to rates in Hz. The PLL request picks one of four rates, the bus
 * rate follows from that result, and the CPU rate is a multiple of a PLL divider step unless it
 * matches a top rate exactly.
 */
#include "talvok/system/clock_rates.h"

#include <cmath>

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;

i32 pll_rate_for(u32 pll_mhz) {
  if (pll_mhz <= 190) return 190285721;
  if (pll_mhz <= 222) return 222000000;
  if (pll_mhz <= 266) return 266399994;
  return 333000000;
}

i32 bus_rate_for(i32 pll_hz) {
  const i32 step = pll_hz / 2000000;
  if (step <= 95) return 95142860;
  if (step <= 111) return 111000000;
  if (step <= 133) return 133199997;
  return 166500000;
}

i32 cpu_rate_for(u32 cpu_mhz, i32 pll_hz) {
  if (pll_hz >= 333000000 && cpu_mhz == 333) return 333000000;
  if (pll_hz >= 222000000 && cpu_mhz == 222) return 222000000;
  // For 111 MHz on a 222 MHz PLL the step is about 434442 Hz; 255 steps give 110782779, which
  // single precision turns into 110782776.
  const double step = pll_hz / 511.0;
  const double wanted = cpu_mhz * 1000000.0;
  double multiples = std::floor(wanted / step);
  if (multiples * step >= wanted) multiples -= 1;  // strictly below the request
  if (multiples < 0) multiples = 0;
  // The rate passes through single precision in MHz, as the clock driver keeps it.
  const float mhz = static_cast<float>(multiples * step / 1000000.0);
  const float hz = mhz * 1000000.0f;
  return static_cast<i32>(hz);
}

// Equal rates would also yield 150000, so callers must rule out an unchanged PLL first.
u64 pll_switch_time(i32 old_mhz, i32 new_mhz) {
  const auto between = [&](i32 a, i32 b) {
    return (old_mhz == a && new_mhz == b) || (old_mhz == b && new_mhz == a);
  };
  if (between(190, 222)) return 15700;
  if (between(266, 333)) return 16600;
  return 150000;
}

}  // namespace talvok
