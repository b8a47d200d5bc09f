// The replay module's live game fed by a watcher station: a game relayed through the stand-in
// lobby server on the loopback plays to its end on the replay module's guest driver, and every
// check word it carries matches.
#include <chrono>
#include <thread>

#include "replay_fixture.h"
#include "live_view_station.h"
#include "support/live_view_stand_in/stand_in_lobby_server.h"
#include "talvok/game_state/check_word.h"
#include "talvok/replay_format/replay_file.h"
#include "talvok/live_view/replay_module_links.h"

namespace talvok::replay_test {
namespace {

using namespace std::chrono_literals;
using spectate_test::LogLines;
using spectate_test::station_system;
using spectate_test::wait_until;

constexpr const char* MATCH = "0c0ffee1";
constexpr u32 GAME_TICKS = 95;

class RelayedLiveGameTest : public ReplayModuleTest {
 protected:
  test_support::StandInLobbyServer server{test_support::StandInLine{20, 20, 5, 11}};
  LogLines log;
  SpectateState relay{station_system(server.port(), log, std::nullopt, true)};
  SpectateState watcher{station_system(server.port(), log, std::nullopt, true)};

  // The check words this driver's two fighters give at every tick's end.
  CheckWords fighters_words() {
    return {fighter_check_word(rt.memory, kFighters[0]), fighter_check_word(rt.memory, kFighters[1]), 0, 0, 0x1234};
  }
  SpectateTick relayed_tick(u32 t, const CheckWords& words) {
    SpectateTick tick;
    tick.slots = 0x3;
    tick.inputs[0].buttons = 0x100 + t;
    tick.inputs[1].buttons = 0x200 + t;
    if (t % kCheckWordInterval == 0) {
      tick.has_checks = true;
      tick.checks = words;
    }
    return tick;
  }
};

TEST_F(RelayedLiveGameTest, ARelayedGamePlaysToItsEndWithEveryCheckWordMatched) {
  put_fighter(0);
  put_fighter(1);
  const CheckWords words = fighters_words();
  ReplayData setup;
  setup.rate = 30;
  setup.present = {true, true, false, false};
  setup.first_random = 0x1234;  // the game's first random word, put back at its first tick
  setup.has_first_random = true;
  relay.relay_game_begin(MATCH, LiveMatchInfo{}, replay_file_text(setup));
  for (u32 t = 0; t < GAME_TICKS; ++t) relay.relay_tick(t, relayed_tick(t, words));
  relay.relay_game_over(GAME_TICKS);
  ASSERT_TRUE(wait_until([&] { return server.newest_game(MATCH) == 1; }, 10s));

  link_replay_module(watcher);
  LiveMatch row;
  row.id = MATCH;
  ASSERT_TRUE(watcher.spectate_join(row));
  std::string header;
  ASSERT_TRUE(wait_until([&] { return watcher.spectate_take_game_header(header, 20); }, 20s));
  std::string error;
  ASSERT_TRUE(arm_live_game(header, error)) << error;
  EXPECT_TRUE(watcher.spectate_status().showing) << "arming the live game shows it";
  battle_begins();
  ASSERT_EQ(replay_player_state(), PlayerState::Playing);

  for (u32 t = 0; t < GAME_TICKS + 5 && replay_player_state() == PlayerState::Playing; ++t) {
    fighter_input(kFighters[0]);
    fighter_input(kFighters[1]);
    if (t < GAME_TICKS) {
      EXPECT_EQ(buttons_of(0), 0x100 + t) << t;
      EXPECT_EQ(buttons_of(1), 0x200 + t) << t;
    }
  }
  EXPECT_EQ(replay_player_state(), PlayerState::Finished);
  const ReplayPlayerStatus status = replay_player_status();
  EXPECT_EQ(status.checks, 4u) << "ticks 0, 30, 60 and 90 carry check words";
  EXPECT_EQ(status.different, 0u);
  EXPECT_EQ(state().played.ticks, GAME_TICKS);
}

}  // namespace
}  // namespace talvok::replay_test
