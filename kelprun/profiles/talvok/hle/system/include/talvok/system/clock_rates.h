#pragma once
#include "kelprun/types.h"

namespace talvok {

// The PLL runs at four rates only: the rate in Hz that a request in MHz selects.
kelprun::i32 pll_rate_for(kelprun::u32 pll_mhz);
// The bus clock in Hz that follows a PLL rate.
kelprun::i32 bus_rate_for(kelprun::i32 pll_hz);
// The CPU clock in Hz that a request in MHz gives at a PLL rate: a multiple of
// pll / 511 just below the request, as the hardware divider produces it.
kelprun::i32 cpu_rate_for(kelprun::u32 cpu_mhz, kelprun::i32 pll_hz);
// Virtual µs a PLL switch takes between two rates given in whole MHz.
kelprun::u64 pll_switch_time(kelprun::i32 old_mhz, kelprun::i32 new_mhz);

}  // namespace talvok
