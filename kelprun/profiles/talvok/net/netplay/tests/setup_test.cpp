/*
 * Checks how switch texts become match settings, and which switch wins when several are set. The
 * first three tests feed texts straight to the parsers, where a refused match text gives an empty
 * optional. The last one runs the whole setup on a map standing in for the switches and compares
 * its printed output exactly. That test works on the record behind netplay_state(), which outlives
 * each run, so its runs depend on their order.
 */
#include <gtest/gtest.h>

#include <map>

#include "kelprun/runtime.h"
#include "talvok/netplay/netplay_setup.h"

namespace talvok {
namespace {

// The slots are a hex mask of those played here: "a" is 0xA, slots 1 and 3. Neither 0 nor f is
// accepted, so both sides must have a slot. Without the optional fields the delay is 2 and the
// lead 8.
TEST(NetplaySetup, ADirectMatchTakesItsSlotsPortsDelayAndLead) {
  struct Case {
    const char* text;
    bool ok;
    kelprun::u32 mask;
    kelprun::i64 delay;
    kelprun::i64 ahead;
  } cases[] = {
      {"5:7000:127.0.0.1:7001", true, 5, 2, 8},
      {"a:7001:localhost:7000:0", true, 0xA, 0, 8},
      {"1:0:host:9:3:10", true, 1, 3, 10},
      {"e:1:h:2:1012:10", true, 0xE, 1012, 10},
      {"e:1:h:2:1013:10", false, 0, 0, 0},  // 1013 + 10 + 2 laps the rings
      {"e:1:h:2:1020:2", true, 0xE, 1020, 2},
      {"0:1:h:2", false, 0, 0, 0},
      {"f:1:h:2", false, 0, 0, 0},
      {"5:1:h:2:-1", false, 0, 0, 0},
      {"5:1:h:2:2:0", false, 0, 0, 0},
      {"5:1:h:2:2:11", false, 0, 0, 0},
      {"5:1:h", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Delay, lead and 2 more must fit the 1024 ring entries: 1012 + 10 + 2 = 1024 passes, 1013 +
    // 10 + 2 = 1025 does not.
    const std::optional<DirectMatch> match = parse_direct_match(c.text);
    // ASSERT leaves the test on a mismatch, so the match is never read below when it is empty.
    ASSERT_EQ(match.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(match->local_mask, c.mask) << c.text;
    EXPECT_EQ(match->input_delay, c.delay) << c.text;
    EXPECT_EQ(match->max_ahead, c.ahead) << c.text;
  }
  const std::optional<DirectMatch> full = parse_direct_match("5:7000:127.0.0.1:7001");
  EXPECT_EQ(full->local_port, 7000);
  EXPECT_EQ(full->peer_host, "127.0.0.1");
  EXPECT_EQ(full->peer_port, 7001);
}

TEST(NetplaySetup, ABattleRoyaleNamesThreeJoinersAtTheHostAndTheHostAtAJoiner) {
  struct Case {
    const char* text;
    bool ok;
    kelprun::u32 slot;
    // Counted after items without a colon are dropped, so four items with one bad still make a
    // host's three.
    std::size_t addresses;
  } cases[] = {
      {"0:7000:2:8:127.0.0.1:7001,127.0.0.1:7002,127.0.0.1:7003", true, 0, 3},
      {"2:7002:0:4:127.0.0.1:7000", true, 2, 1},
      {"0:7000:2:8:127.0.0.1:7001,127.0.0.1:7002", false, 0, 0},  // a host with two joiners
      {"1:7001:2:8:a:1,b:2", false, 0, 0},
      {"0:7000:2:8:a:1,nocolon,b:2,c:3", true, 0, 3},  // an item without a colon is skipped
      {"4:7000:2:8:a:1", false, 0, 0},
      {"1:7001:-1:8:a:1", false, 0, 0},
      {"1:7001:2:11:a:1", false, 0, 0},
      {"1:7001:1013:10:a:1", false, 0, 0},  // laps the rings
      {"1:7001:2:8", false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<RoyaleMatch> match = parse_royale_match(c.text);
    ASSERT_EQ(match.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(match->slot, c.slot) << c.text;
    EXPECT_EQ(match->addresses.size(), c.addresses) << c.text;
  }
  const std::optional<RoyaleMatch> joiner = parse_royale_match("3:7003:5:6:10.0.0.1:7000");
  EXPECT_EQ(joiner->local_port, 7003);
  EXPECT_EQ(joiner->input_delay, 5);
  EXPECT_EQ(joiner->max_ahead, 6);
  EXPECT_EQ(joiner->addresses.front(), (std::pair<std::string, int>{"10.0.0.1", 7000}));
}

TEST(NetplaySetup, TheFakeLineIsDelayLossJitterWithUnreadFieldsZero) {
  const FakeLine line = parse_fake_line("40:10:8");
  EXPECT_EQ(line.delay_ms, 40);
  EXPECT_EQ(line.loss_percent, 10);
  EXPECT_EQ(line.jitter_ms, 8);
  const FakeLine partial = parse_fake_line("25");
  EXPECT_EQ(partial.delay_ms, 25);
  EXPECT_EQ(partial.loss_percent, 0);
  EXPECT_EQ(partial.jitter_ms, 0);
  // An empty text still gives a line, with no delay, rather than a failure.
  EXPECT_EQ(parse_fake_line("").delay_ms, 0);
}

TEST(NetplaySetup, TheFirstSetSwitchCountsAndABadDirectMatchSaysItsForm) {
  kelprun::Runtime runtime{0x2000000};
  const auto run = [&](std::map<std::string, std::string> values) {
    // Developer switches count only with this set, so every run gets it.
    values["TALVOK_DEV"] = "1";
    ::testing::internal::CaptureStdout();
    netplay_setup_with(runtime, [&values](const char* name) -> std::optional<std::string> {
      const auto found = values.find(name);
      // A missing name must read as not set, which differs from a switch that is set but empty.
      if (found == values.end()) return std::nullopt;
      return found->second;
    });
    return ::testing::internal::GetCapturedStdout();
  };
  // The refused direct match also stops the valid netsim switch behind it from being tried, so
  // rollback stays off.
  EXPECT_EQ(run({{"TALVOK_DEV_NETPLAY", "f:1:h:2"}, {"TALVOK_DEV_ROLLBACK_NETSIM", "1:2"}}),
            "[netplay] TALVOK_DEV_NETPLAY is <slots hex>:<port>:<peer host>:<peer port>[:<input delay>[:<max ahead, "
            "1-10>]]; not started\n");
  EXPECT_FALSE(netplay_state().rollback_on);
  // Slot 0 is the host and names one joiner instead of three; the valid direct match is not used
  // in its place.
  EXPECT_EQ(run({{"TALVOK_DEV_NETPLAY_ROYALE", "0:1:2:8:a:1"}, {"TALVOK_DEV_NETPLAY", "5:7000:127.0.0.1:7001"}}),
            "[netplay] TALVOK_DEV_NETPLAY_ROYALE is <slot>:<port>:<input delay>:<max ahead>:<ip:port>[,...] (the host "
            "names three joiners, a joiner its host); not started\n");
  EXPECT_FALSE(netplay_state().online);
  // An empty switch counts as not set, so the choice falls through to netsim: delay 1, mask 2.
  EXPECT_EQ(run({{"TALVOK_DEV_NETPLAY", ""}, {"TALVOK_DEV_ROLLBACK_NETSIM", "1:2"}}),
            "[rollback] netsim: slots 2 remote, their inputs 1 ticks late; a snapshot every frame\n");
  EXPECT_TRUE(netplay_state().rollback_on);
  EXPECT_FALSE(netplay_state().online);
  // The record is shared by the whole process, so rollback is switched off again for whatever runs
  // next.
  netplay_state().rollback_on = false;
}

}  // namespace
}  // namespace talvok
