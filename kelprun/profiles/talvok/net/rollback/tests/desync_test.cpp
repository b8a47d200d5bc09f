/*
 * Checks how two copies' check words are compared tick by tick, and what is logged when they
 * differ. The peer's words are put straight into its map, this copy's go in through
 * netplay_note_check_words, and the comparison runs once both are there, adding to checks_same or
 * checks_different. The stream given to online collects the log text.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "stand_in_game.h"
#include "talvok/rollback/desync.h"

namespace talvok {
namespace {

std::unique_ptr<NetplayState> online(std::ostream& log, int peers, bool host) {
  auto state = testing::quiet_state(log);
  state->online = true;
  state->peer_count = peers;
  state->is_host = host;
  return state;
}

TEST(Desync, APeersWordsWaitForThisCopysAndAreComparedOnce) {
  std::ostringstream log;
  auto state = online(log, 1, false);
  // Written straight into the map, as if the peer's words had come first: report_desync finds none
  // of this copy's for tick 60 and leaves both counts at 0.
  state->peers[0].check_words[60] = {1, 2, 3, 4, 5};
  report_desync(*state, 60);
  EXPECT_EQ(state->checks_same + state->checks_different, 0u) << "this copy's words are not there yet";
  netplay_note_check_words(*state, 60, {1, 2, 3, 4, 5});
  EXPECT_EQ(state->checks_same, 1u);
  report_desync(*state, 60);
  EXPECT_EQ(state->checks_same, 1u) << "compared once";
  EXPECT_EQ(log.str(), "");
}

TEST(Desync, TheLineNamesEachDifferingWordWithBothValues) {
  struct Case {
    int peers;
    bool host;
    int peer;
    CheckWords theirs;
    std::string line;
  } cases[] = {
      {1, false, 0, {1, 0x22, 3, 4, 0xABCDEF}, "[netplay] DESYNC at tick 90: fighter 1 (here 00000002, peer 00000022), "
                                               "generator (here 00000005, peer 00abcdef)\n"},
      {3, true, 1, {9, 2, 3, 4, 5}, "[netplay] DESYNC at tick 90 with slot 2: fighter 0 (here 00000001, peer 00000009)\n"},
      {1, false, 0, {1, 2, 3, 4, 5}, ""},
  };
  for (const Case& c : cases) {
    std::ostringstream log;
    auto state = online(log, c.peers, c.host);
    state->peers[static_cast<std::size_t>(c.peer)].check_words[90] = c.theirs;
    // Words 1 and 4 differ in the first case, yet one line names both and checks_different rises
    // by 1, not 2.
    netplay_note_check_words(*state, 90, {1, 2, 3, 4, 5});
    EXPECT_EQ(log.str(), c.line);
    EXPECT_EQ(state->checks_different, c.line.empty() ? 0u : 1u);
  }
}

TEST(Desync, OnlyTheNewestFourTicksTravelAndNothingIsNotedOffline) {
  std::ostringstream log;
  auto state = online(log, 1, false);
  // Six ticks are noted, 30 to 180, so 30 and 60 drop out of the list.
  for (kelprun::u32 t = 30; t <= 180; t += 30) netplay_note_check_words(*state, t, {});
  EXPECT_EQ(state->recent_check_ticks, (std::vector<kelprun::u32>{90, 120, 150, 180}));
  state->online = false;
  netplay_note_check_words(*state, 210, {});
  EXPECT_EQ(state->check_words.count(210), 0u);
  EXPECT_EQ(peer_label(*state, 0), "peer");
  state->peer_count = 3;
  EXPECT_EQ(peer_label(*state, 0), "slot 0") << "a joiner's only peer is the host";
}

}  // namespace
}  // namespace talvok
