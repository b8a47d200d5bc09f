/*
 * Checks how three environment settings become an air configuration, and how station numbers map
 * to MAC addresses and nicknames.
 */
#include "talvok/adhoc/air_config.h"

#include <gtest/gtest.h>

#include "kelprun/env.h"

namespace talvok {
namespace {

TEST(AirConfig, SwitchesChooseTheStationOrLeaveTheAirOff) {
  struct Case {
    const char* station;
    const char* port;
    const char* loss;
    bool on;
    unsigned expect_station;
    unsigned expect_port;
  };
  // Station 15 passes and 16 fails; a loss of 101 exceeds 100 percent. Port 65530 is refused even
  // for station 1, though 65531 is a valid port: sixteen ports from there would run to 65545.
  const Case cases[] = {
      {"", "", "", false, 0, 0},          {"0", "", "", true, 0, 28100},
      {"15", "40000", "20", true, 15, 40000}, {"16", "", "", false, 0, 0},
      {"x", "", "", false, 0, 0},         {"1", "65530", "", false, 0, 0},
      {"1", "", "101", false, 0, 0},
  };
  for (const Case& c : cases) {
    kelprun::env_set("TALVOK_ADHOC_STATION", c.station);
    kelprun::env_set("TALVOK_ADHOC_PORT", c.port);
    kelprun::env_set("TALVOK_DEV_ADHOC_LOSS", c.loss);
    const auto config = read_air_config();
    ASSERT_EQ(config.has_value(), c.on) << c.station << " " << c.port << " " << c.loss;
    if (!c.on) continue;
    EXPECT_EQ(config->station, c.expect_station);
    EXPECT_EQ(config->base_port, c.expect_port);
  }
  // The environment belongs to the whole process, so the last case's values must not stay for
  // later tests.
  kelprun::env_set("TALVOK_ADHOC_STATION", "");
  kelprun::env_set("TALVOK_ADHOC_PORT", "");
  kelprun::env_set("TALVOK_DEV_ADHOC_LOSS", "");
}

TEST(AirConfig, MacsNameStationsAndNothingElse) {
  EXPECT_EQ(station_mac(0), (AdhocMac{2, 0, 0, 0, 0, 1}));
  // The last byte is the station plus one: 15 gives 16, so 0 and 17 name no station.
  EXPECT_EQ(mac_station(station_mac(15)), 15);
  EXPECT_FALSE(mac_station({2, 0, 0, 0, 0, 0}).has_value());
  EXPECT_FALSE(mac_station({2, 0, 0, 0, 0, 17}).has_value());
  EXPECT_FALSE(mac_station({0, 0, 0, 0, 0, 1}).has_value());
  EXPECT_EQ(station_nickname(1), "Player 2");
}

}  // namespace
}  // namespace talvok
