#pragma once
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Sets SystemState to its initial values, then installs impose, system parameters and
// the wireless switch, power, and RTC calls, in that order.
void install_system(kelprun::Runtime& runtime);
void install_impose(kelprun::Runtime& runtime);
void install_system_params(kelprun::Runtime& runtime);
void install_power(kelprun::Runtime& runtime);
void install_rtc(kelprun::Runtime& runtime);

// The current PLL clock in Hz (the audio output is timed by it).
kelprun::i32 pll_frequency();

std::string system_statistics_text();
void print_system_statistics();

}  // namespace talvok
