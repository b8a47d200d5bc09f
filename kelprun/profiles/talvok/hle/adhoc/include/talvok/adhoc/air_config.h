#pragma once
#include <array>
#include <optional>
#include <string>

#include "kelprun/types.h"

namespace talvok {

inline constexpr kelprun::u32 kAirStations = 16;
inline constexpr kelprun::u16 kAirDefaultPort = 28100;

using AdhocMac = std::array<kelprun::u8, 6>;

// Which station this copy is on the air; none when the air is off.
struct AirConfig {
  kelprun::u8 station = 0;
  kelprun::u16 base_port = kAirDefaultPort;  // station n listens on base + n
  kelprun::u32 loss_percent = 0;              // datagrams dropped on send, seeded by station
};

// TALVOK_ADHOC_STATION (0-15), TALVOK_ADHOC_PORT, TALVOK_DEV_ADHOC_LOSS; read once. A station
// outside 0-15, a port that leaves no room for sixteen, or a loss over 100 is logged and the
// air stays off.
std::optional<AirConfig> read_air_config();

// 02:00:00:00:00:(n+1): locally administered, one a station.
AdhocMac station_mac(kelprun::u8 station);
// The station a MAC names, none for any other address.
std::optional<kelprun::u8> mac_station(const AdhocMac& mac);
std::string station_nickname(kelprun::u8 station);  // "Player n+1"

}  // namespace talvok
