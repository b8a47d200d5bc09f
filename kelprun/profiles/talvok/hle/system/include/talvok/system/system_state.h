#pragma once
#include <array>

#include "kelprun/types.h"

namespace talvok {

inline constexpr kelprun::u32 kPowerCallbackSlots = 16;

// The console the game sees: always on external power with a full battery, language 0,
// confirm button 0; its wireless switch is on only while this copy is a station of the ad hoc
// air, whose number gives the console's MAC and nickname. Not part of snapshots.
struct SystemState {
  kelprun::u32 language = 0;
  kelprun::u32 confirm_button = 0;
  kelprun::i32 pll_hz = 222000000;
  kelprun::i32 bus_hz = 111000000;
  kelprun::i32 cpu_hz = 222000000;
  std::array<kelprun::u32, kPowerCallbackSlots> power_callbacks{};  // uid by slot; 0 = free
  kelprun::u64 rtc_tick_reads = 0;
  kelprun::u64 rtc_local_time_reads = 0;
  kelprun::u64 system_param_reads = 0;  // successful reads only
  kelprun::u64 wlan_switch_reads = 0;
  bool wlan_on = false;
  kelprun::u8 station = 0;
};

// The process-wide record; install_system sets it to its initial values.
SystemState& system_state();

}  // namespace talvok
