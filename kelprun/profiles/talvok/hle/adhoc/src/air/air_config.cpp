/*
 * Turns the environment into an air configuration and maps stations to MAC addresses and back. A
 * missing station variable leaves the air off silently, while one bad value rejects the whole
 * configuration instead of falling back to a default.
 */
#include "talvok/adhoc/air_config.h"

#include <cstdio>

#include "kelprun/env.h"
#include "talvok/system/console_identity.h"

namespace talvok {

using kelprun::u64;
using kelprun::u8;

std::optional<AirConfig> read_air_config() {
  const auto station = kelprun::env_value("TALVOK_ADHOC_STATION");
  if (!station) return std::nullopt;
  const std::optional<u64> index = kelprun::parse_c_unsigned(*station);
  if (!index || *index >= kAirStations) {
    std::printf("[adhoc] TALVOK_ADHOC_STATION must be 0-15; the air stays off\n");
    return std::nullopt;
  }
  AirConfig config;
  config.station = static_cast<u8>(*index);
  if (const auto port = kelprun::env_value("TALVOK_ADHOC_PORT")) {
    const std::optional<u64> base = kelprun::parse_c_unsigned(*port);
    // The largest base allowed is 65520, where station 15 gets port 65535.
    if (!base || *base == 0 || *base + kAirStations > 65536) {
      std::printf("[adhoc] TALVOK_ADHOC_PORT must leave room for 16 ports; the air stays off\n");
      return std::nullopt;
    }
    config.base_port = static_cast<kelprun::u16>(*base);
  }
  if (const auto loss = kelprun::env_value("TALVOK_DEV_ADHOC_LOSS")) {
    const std::optional<u64> percent = kelprun::parse_c_unsigned(*loss);
    if (!percent || *percent > 100) {
      std::printf("[adhoc] TALVOK_DEV_ADHOC_LOSS must be 0-100; the air stays off\n");
      return std::nullopt;
    }
    config.loss_percent = static_cast<kelprun::u32>(*percent);
  }
  return config;
}

AdhocMac station_mac(u8 station) { return console_mac(station); }

std::optional<u8> mac_station(const AdhocMac& mac) {
  // Rejecting 0 first keeps the subtraction below from wrapping.
  if (mac[5] == 0 || mac[5] > kAirStations) return std::nullopt;
  const u8 station = static_cast<u8>(mac[5] - 1);
  // The last byte only suggests a station: 3 gives station 2, and the full comparison then rejects
  // an address whose other bytes differ.
  if (mac != console_mac(station)) return std::nullopt;
  return station;
}

std::string station_nickname(u8 station) { return console_nickname(station); }

}  // namespace talvok
