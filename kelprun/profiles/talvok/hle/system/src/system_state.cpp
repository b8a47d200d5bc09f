/*
 * Holds the one SystemState that the system calls share, and sets it up for a run. It also formats
 * the state as a line of statistics.
 */
#include "talvok/system/system_state.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "talvok/system/system.h"

namespace talvok {

// Built on the first call, so it can be used whatever the order of static initialisation.
SystemState& system_state() {
  static SystemState state;
  return state;
}

void install_system(kelprun::Runtime& runtime) {
  // Replaces the whole record, so a station number or wireless state must be set after
  // install_system, or it is lost.
  system_state() = SystemState{};
  install_impose(runtime);
  install_system_params(runtime);
  install_power(runtime);
  install_rtc(runtime);
}

kelprun::i32 pll_frequency() { return system_state().pll_hz; }

std::string system_statistics_text() {
  const SystemState& s = system_state();
  // Slots can have gaps, so the used ones are counted across the whole array. Clocks below are cut
  // to whole MHz: 299765152 prints as 299.
  const auto callbacks = std::count_if(s.power_callbacks.begin(), s.power_callbacks.end(),
                                       [](kelprun::u32 uid) { return uid != 0; });
  return "System: language " + std::to_string(s.language) + ", confirm button " +
         std::to_string(s.confirm_button) + ", clocks pll/cpu/bus " +
         std::to_string(s.pll_hz / 1000000) + "/" + std::to_string(s.cpu_hz / 1000000) + "/" +
         std::to_string(s.bus_hz / 1000000) + " MHz, " + std::to_string(callbacks) +
         " power callbacks registered, rtc " + std::to_string(s.rtc_tick_reads) + " tick reads, " +
         std::to_string(s.rtc_local_time_reads) + " local time reads, " +
         std::to_string(s.system_param_reads) + " system param reads, " +
         std::to_string(s.wlan_switch_reads) + " WLAN switch reads (" + (s.wlan_on ? "on" : "always off") + ")\n";
}

void print_system_statistics() { std::fputs(system_statistics_text().c_str(), stdout); }

}  // namespace talvok
