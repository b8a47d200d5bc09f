// Two booted copies of the game, each in a process and kernel of its own (this test program run
// again as a child), whose wireless menus' script walks the ad hoc order through group 135 on
// the loopback air: start, lobby, matching into a host's room, the private group, the links,
// "READY" both ways, and everything closed and shut down again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "adhoc_copies.h"
#include "game_adhoc_menu_booted_program_program.h"
#include "talvok/adhoc/air_config.h"

namespace {

using namespace adhoc_test;

constexpr u8 kCopies = 2;
constexpr u32 kGlobals = 40;
constexpr u32 kEnd = 0xE0;
constexpr u32 kWirelessGameMode = 7;

// The script's global words as the copy left them; empty when its record is not whole.
std::vector<u32> globals_of(const std::vector<u32>& words) {
  if (words.size() < 2 + kGlobals || words[0] != 1) return {};
  return {words.begin() + 2, words.begin() + 2 + kGlobals};
}

// The first eight characters of a nickname as two words.
std::vector<u32> nickname_words(const std::string& name) {
  char text[8] = {};
  name.copy(text, sizeof text);
  u32 words[2];
  std::memcpy(words, text, sizeof words);
  return {words[0], words[1]};
}

// The child's part: one copy on the air as the station its parent named.
TEST(AdhocMenuBooted, DISABLED_OneCopy) {
  CopyRun run;
  ASSERT_TRUE(run_station_copy(game_adhoc_menu_booted_program_program(), run))
      << "no air file or the station's port is taken: this test is a child of the pair's";
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
}

// What each copy's menus saw at every step of the order on an air dropping `loss` percent of
// the datagrams it carries; the host is station 0, the client 1.
void expect_menus(u32 loss) {
  SCOPED_TRACE("loss " + std::to_string(loss) + " %");
  const std::vector<CopyEnd> ends = run_stations("AdhocMenuBooted.DISABLED_OneCopy", kCopies, loss);
  ASSERT_EQ(ends.size(), kCopies) << "no free ports for the air";
  u32 lost = 0;
  for (const CopyEnd& end : ends) lost += air_tally(end.child.out).lost;
  if (loss == 0) {
    EXPECT_EQ(lost, 0u);
  } else {
    EXPECT_GT(lost, 0u) << "the air dropped some of the copies' datagrams";
  }
  for (u8 station = 0; station < kCopies; ++station) {
    SCOPED_TRACE("station " + std::to_string(station));
    const CopyEnd& end = ends[station];
    ASSERT_FALSE(end.child.timed_out) << "ran past its time";
    ASSERT_EQ(end.child.exit_code, 0) << end.child.out << end.child.err;
    const std::vector<u32> g = globals_of(end.words);
    if (g.size() != kGlobals) {
      ADD_FAILURE() << "the script did not end within its frames; its words:" << words_text(end.words) << "\n"
                    << end.child.out;
      continue;
    }
    const bool host = station == 0;
    const u32 other = 1u - station;
    if (host) {
      EXPECT_GE(g[0], 1u) << "final rooms sent";
    } else {
      EXPECT_EQ(g[0], 0u) << "a client sends no room";
    }
    const std::vector<u32> start = {1, 1, 0, 1, 5, 15, host ? 1u : 0u, host ? 2u : kWirelessGameMode, 6};
    EXPECT_EQ(std::vector<u32>(g.begin() + 1, g.begin() + 10), start)
        << "switch, start, progress, lobby, matching, the own hello, the room or the host's tag, matched";
    const std::string other_name = talvok::station_nickname(static_cast<u8>(other));
    EXPECT_EQ(std::vector<u32>(g.begin() + 10, g.begin() + 12), nickname_words(other_name))
        << "the other console's nickname";
    const std::vector<u32> private_group = {host ? 0u : 1u, 2, 10, 11, 16, 1, 1};
    EXPECT_EQ(std::vector<u32>(g.begin() + 12, g.begin() + 19), private_group)
        << "match state, room, the lobby left, the private group's connect and arrival, its state and peers";
    const std::vector<u32> links = {1, station, 2, host ? 0u : 1u};
    EXPECT_EQ(std::vector<u32>(g.begin() + 19, g.begin() + 23), links) << "links, own index, consoles, guest";
    EXPECT_NE(g[23], 0u) << "the battle-state store's semaphore";
    const std::vector<u32> ready = {1, 1, 1, 1, 1, 1, 0, 12, 0, kEnd};
    EXPECT_EQ(std::vector<u32>(g.begin() + 24, g.begin() + 34), ready)
        << "links and datagrams opened, connected, workers, READY, closed, the group left, shut down";
  }
}

TEST(AdhocMenuBooted, TwoCopiesMenusWalkTheWirelessOrderFromTheStartToTheShutDown) { expect_menus(0); }

// The matching's and the streams' retries, and the menus trying a join that ended unmatched
// again (the host's also sending the room again when its sending timed out), carry the walk.
TEST(AdhocMenuBooted, TheSameWalkHoldsOnAnAirThatLosesATenthOfItsDatagrams) { expect_menus(10); }

}  // namespace
