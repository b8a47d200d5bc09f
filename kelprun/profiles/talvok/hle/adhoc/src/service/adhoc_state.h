#pragma once
#include <array>
#include <chrono>
#include <memory>
#include <optional>

#include "kelprun/allegrex_context.h"
#include "talvok/adhoc/adhoc_matching.h"
#include "talvok/adhoc/adhoc_station.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

inline constexpr std::size_t kCtlHandlerSlots = 4;

struct CtlHandler {
  kelprun::u32 function = 0;  // 0 = free
  kelprun::u32 argument = 0;
};

// The service while the copy is on the air: its station and matching, the game's control
// handlers, and what the calls have counted.
struct AdhocService {
  std::unique_ptr<AdhocStation> station;
  std::unique_ptr<AdhocMatching> matching;
  std::array<CtlHandler, kCtlHandlerSlots> ctl_handlers{};
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  AirConfig config;
  kelprun::u64 calls = 0;
  kelprun::u64 callbacks = 0;
  kelprun::u64 held_back_ms = 0;  // wall time the scheduler waited for slower stations
};

// The one service of the process; null while the air is off.
AdhocService* adhoc_service();

// Gives the station the present virtual and wall time.
void pump_air(AdhocService& service);
kelprun::u64 wall_milliseconds(const AdhocService& service);

}  // namespace talvok
