// A relay, the stand-in lobby server and watchers, each a station with its own socket and
// thread on 127.0.0.1, the server's line losing and delaying datagrams by a seed.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "live_view_station.h"
#include "support/live_view_stand_in/stand_in_lobby_server.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok::spectate_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The id is also part of the log line the first test looks for, so the two strings have to change
// together.
constexpr const char* LOOPBACK_MATCH = "5eed0a11";
// The relay and the watchers are all built with this one value, and listing() publishes it as
// text. The listed row is therefore compatible, which join_from_list needs before it joins.
constexpr kelprun::u64 FINGERPRINT = 0x0123456789abcdef;

// One game as the relay hands it over: the replay text of its set-up and its ticks.
struct RelayedGame {
  // Holds the set-up alone, without inputs, check words or tick count, and is compared byte for
  // byte with what a watcher receives.
  std::string header;
  std::vector<SpectateTick> ticks;
};

// A game as a watcher played it.
struct WatchedGame {
  kelprun::u32 number = 0;
  std::string header;
  std::vector<SpectateTick> ticks;
  // What the last spectate_tick call returned: 1 means a tick was handed over, -1 that the game
  // reached its end, and 0 that the wait for a tick ran out.
  int last_answer = 0;
};

// Game `number` of a recorded match: a replay with two fighters' inputs and check words
// every 30 ticks, written out and read back as the recorder's file.
RelayedGame recorded_game(kelprun::u32 number, kelprun::u32 tick_count) {
  ReplayData data;
  data.build = "test-build";
  data.stage = number;
  data.present = {true, true, false, false};
  data.side_names = {"Aya", "Bo"};
  for (kelprun::u32 t = 0; t < tick_count; ++t) {
    ReplayTick tick;
    for (kelprun::u32 slot = 0; slot < 2; ++slot) {
      tick.present[slot] = 1;
      // Packs game, tick and slot into one word so that a tick from the wrong game or place cannot
      // compare equal. Game 2, tick 3, slot 1 gives 0x02000031.
      tick.inputs[slot].buttons = (number << 24) | (t << 4) | slot;
      // The byte wraps, so game 1 at tick 40 gives 281 - 256 = 25. Each slot writes a different
      // element of its extra bytes, so swapped slots show up here too.
      tick.inputs[slot].extra[slot] = static_cast<kelprun::u8>(t * 7 + number);
    }
    data.inputs.push_back(tick);
    // A 240-tick game gets eight entries, at ticks 0 to 210. At tick 30 of game 1 the words are
    // 30, 1, 0x5A44, ~30 and 930.
    if (t % kCheckWordInterval == 0) data.check_words[t] = {t, number, t ^ 0x5A5A, ~t, t * 31};
  }
  data.ticks = tick_count;
  ReplayData recorded;
  std::istringstream in(replay_file_text(data));
  std::string error;
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(read_replay_file(in, recorded, error, false)) << error;
  RelayedGame game;
  // Cleared on a copy, because the loop below still reads the inputs and check words from
  // `recorded`.
  ReplayData setup = recorded;
  setup.inputs.clear();
  setup.check_words.clear();
  setup.ticks = 0;
  game.header = replay_file_text(setup);
  for (kelprun::u32 t = 0; t < recorded.inputs.size(); ++t) {
    SpectateTick tick;
    for (kelprun::u32 slot = 0; slot < kReplaySlots; ++slot) {
      // Turns the per-slot presence into a bit mask; with slots 0 and 1 present the tick's slots
      // are 0x3.
      if (recorded.inputs.presence[t][slot]) tick.slots |= 1u << slot;
    }
    tick.inputs = recorded.inputs.inputs[t];
    // Looked up with find, so a tick without an entry keeps has_checks false and its default check
    // words.
    if (const auto checks = recorded.check_words.find(t); checks != recorded.check_words.end()) {
      tick.has_checks = true;
      tick.checks = checks->second;
    }
    game.ticks.push_back(tick);
  }
  return game;
}

// The sizes are compared first, which keeps b[i] in range. The check words are compared even when
// has_checks is false, so both sides must then hold the same default words.
bool same_ticks(const std::vector<SpectateTick>& a, const std::vector<SpectateTick>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].slots != b[i].slots || a[i].inputs != b[i].inputs || a[i].has_checks != b[i].has_checks ||
        a[i].checks != b[i].checks) {
      return false;
    }
  }
  return true;
}

// A watcher as the lobby's live list and the live game use it: picks the match from the list,
// joins, and plays every game it is handed until watching ends or the time is up.
class Watcher {
 public:
  Watcher(int server_port, LogLines log) : station_(station_system(server_port, log, std::nullopt, true, FINGERPRINT)) {}
  // The player thread uses this object's station, lock and game list, so it is joined before those
  // members are destroyed. Destroying a thread that is still joinable would terminate the program.
  ~Watcher() {
    stop_ = true;
    if (player_.joinable()) player_.join();
  }

  bool join_from_list() {
    if (!station_.spectate_request_live_list(true)) return false;
    LiveMatch row;
    // The match appears in the list only after its announcement has come through the lossy line,
    // so the list is read again until a row with the id turns up.
    const bool listed = wait_until(
        [&] {
          bool fresh = false;
          for (const LiveMatch& m : station_.spectate_live_matches(fresh)) {
            if (m.id == LOOPBACK_MATCH) row = m;
          }
          return !row.id.empty();
        },
        20s);
    station_.spectate_stop_live_list();
    // The player thread starts only after a successful join, because play() returns at once when
    // the station is not watching. A second successful call while the thread is still joinable
    // would terminate the program.
    if (!listed || !row.compatible || !station_.spectate_join(row)) return false;
    player_ = std::thread([this] { play(); });
    return true;
  }
  // Does not set stop_: it waits for play() to end by itself, so the match has to be ended first
  // or the call can last until the 60-second limit.
  void finish() {
    if (player_.joinable()) player_.join();
  }
  // Returns a copy made under the lock, since the player thread may still be adding games.
  std::vector<WatchedGame> games() {
    std::lock_guard held(lock_);
    return games_;
  }
  int watched() {
    std::lock_guard held(lock_);
    return static_cast<int>(games_.size());
  }
  WatchStatus status() { return station_.spectate_status(); }

 private:
  void play() {
    // This limit is checked between games, not between ticks; inside a game the loop ends on stop_
    // or on an answer other than 1.
    const auto end = Clock::now() + 60s;
    while (!stop_ && Clock::now() < end && station_.spectate_status().watching) {
      WatchedGame game;
      if (!station_.spectate_take_game_header(game.header, 20)) {
        std::this_thread::sleep_for(2ms);
        continue;
      }
      game.number = station_.spectate_status().wanted_game;
      station_.spectate_set_watching(true);
      // Tick indexes start again at 0 for each game. The tick is stored only after an answer of 1,
      // so the call that ends the game adds nothing to the list.
      for (kelprun::u32 index = 0; !stop_; ++index) {
        SpectateTick tick;
        kelprun::u32 final_ticks = 0;
        game.last_answer = station_.spectate_tick(index, 20, tick, final_ticks);
        if (game.last_answer != 1) break;
        game.ticks.push_back(tick);
      }
      // The station is told before the game is added, so by the time watched() counts a game the
      // station already knows it is finished with.
      station_.spectate_game_watched();
      std::lock_guard held(lock_);
      games_.push_back(std::move(game));
    }
  }

  SpectateState station_;
  std::atomic<bool> stop_{false};
  std::thread player_;
  std::mutex lock_;
  std::vector<WatchedGame> games_;
};

LiveMatchInfo listing() {
  LiveMatchInfo info;
  info.names = {"Aya", "Bo"};
  info.ranks = {"UNRANKED", "GOLD"};
  info.characters = {"la0", "lb0"};
  info.fingerprint = hex16(FINGERPRINT);
  return info;
}

// Feeds a game's ticks about as fast as a few games a second, in slices.
void play_on_relay(SpectateState& relay, const RelayedGame& game, std::size_t from, std::size_t to) {
  // The range is half open, so a second call starting at the first call's `to` leaves no gap or
  // repeat. Ticks 0 to 119 pause 15 times, after ticks 7, 15 and so on up to 119.
  for (std::size_t t = from; t < to; ++t) {
    relay.relay_tick(static_cast<kelprun::u32>(t), game.ticks[t]);
    if (t % 8 == 7) std::this_thread::sleep_for(1ms);
  }
}

test_support::StandInLine lossy_line(std::uint64_t seed) { return {20, 30, 5, seed}; }

TEST(LoopbackMatch, EveryWatcherGetsEveryGameByteForByteThroughALossyServer) {
  // Declared before the relay and the watchers, so it is destroyed after them.
  test_support::StandInLobbyServer server(lossy_line(97));
  LogLines log;
  SpectateState relay(station_system(server.port(), log, std::nullopt, true, FINGERPRINT));
  const std::vector<RelayedGame> games = {recorded_game(1, 240), recorded_game(2, 300), recorded_game(3, 180)};

  // The match must be announced before a watcher can find it in the list. The early watcher then
  // joins before the first tick is fed, so it is due all three games.
  relay.relay_game_begin(LOOPBACK_MATCH, listing(), games[0].header);
  Watcher early(server.port(), log);
  ASSERT_TRUE(early.join_from_list());
  Watcher late(server.port(), log);
  for (std::size_t g = 0; g < games.size(); ++g) {
    if (g > 0) relay.relay_game_begin(LOOPBACK_MATCH, listing(), games[g].header);
    const std::size_t half = games[g].ticks.size() / 2;
    play_on_relay(relay, games[g], 0, half);
    if (g == 1) {
      // Through the lossy line game 2's first chunks can still be on their way: the late
      // watcher is handed the newest game the server holds, so it joins once that is game 2.
      ASSERT_TRUE(wait_until([&] { return server.newest_game(LOOPBACK_MATCH) == 2; }, 20s));
      ASSERT_TRUE(late.join_from_list()) << "the late watcher joins halfway through game 2 ("
                                         << server.messages_of_kind("LIVE_LIST") << " list requests heard)";
    }
    play_on_relay(relay, games[g], half, games[g].ticks.size());
    relay.relay_game_over(static_cast<kelprun::u32>(games[g].ticks.size()));
    relay.relay_set_score(std::to_string(g + 1) + "-0");
    ASSERT_TRUE(wait_until([&] { return early.watched() == static_cast<int>(g + 1); }, 20s)) << "game " << g + 1;
    // The late watcher starts with game 2, so it is one game behind the early one: one game
    // watched when g is 1, two when g is 2.
    if (g >= 1) {
      ASSERT_TRUE(wait_until([&] { return late.watched() == static_cast<int>(g); }, 20s)) << "game " << g + 1;
    }
  }
  // Has to come before finish(), since the watchers' players run on until the station stops
  // watching.
  relay.spectate_relay_match_over();
  ASSERT_TRUE(wait_until([&] { return !relay.relay_copy().relaying; }, 10s));
  early.finish();
  late.finish();

  const std::vector<WatchedGame> seen_early = early.games();
  ASSERT_EQ(seen_early.size(), 3u);
  for (std::size_t g = 0; g < 3; ++g) {
    EXPECT_EQ(seen_early[g].number, g + 1);
    EXPECT_EQ(seen_early[g].header, games[g].header) << "game " << g + 1;
    EXPECT_TRUE(same_ticks(seen_early[g].ticks, games[g].ticks)) << "game " << g + 1;
    EXPECT_EQ(seen_early[g].last_answer, -1) << "each game plays to its end";
  }
  const std::vector<WatchedGame> seen_late = late.games();
  ASSERT_EQ(seen_late.size(), 2u);
  for (std::size_t g = 0; g < 2; ++g) {
    EXPECT_EQ(seen_late[g].number, g + 2);
    EXPECT_EQ(seen_late[g].header, games[g + 1].header);
    EXPECT_TRUE(same_ticks(seen_late[g].ticks, games[g + 1].ticks)) << "the late watcher's game " << g + 2;
  }
  EXPECT_FALSE(early.status().watching) << "the ended match ends watching";
  EXPECT_EQ(early.status().end_message, "The match has ended.");
  // The relay sends its end message more than once and the line may lose some, so one arrival is
  // enough.
  EXPECT_GE(server.messages_of_kind("MATCH_LIVE_END"), 1);
  EXPECT_TRUE(log.contains("[spectate] live match 5eed0a11 ended (3 games sent)"));
}

TEST(LoopbackMatch, ABreakOffEndsBothWatchersAfterTheGameOnScreen) {
  test_support::StandInLobbyServer server(lossy_line(5));
  LogLines log;
  SpectateState relay(station_system(server.port(), log, std::nullopt, true, FINGERPRINT));
  const RelayedGame game = recorded_game(1, 200);
  relay.relay_game_begin(LOOPBACK_MATCH, listing(), game.header);
  Watcher first(server.port(), log);
  Watcher second(server.port(), log);
  ASSERT_TRUE(first.join_from_list());
  ASSERT_TRUE(second.join_from_list());
  play_on_relay(relay, game, 0, 150);
  // Both watchers must already show the game, since the test is about a break-off that arrives
  // while a game is on screen.
  ASSERT_TRUE(wait_until([&] { return first.status().showing && second.status().showing; }, 20s));
  relay.relay_game_over(150);
  relay.relay_abort();
  first.finish();
  second.finish();
  for (Watcher* w : {&first, &second}) {
    const std::vector<WatchedGame> seen = w->games();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ticks.size(), 150u) << "the game on screen plays to its end";
    // Only the first 150 of the 200 recorded ticks were relayed, so the expected list is that
    // prefix.
    EXPECT_TRUE(same_ticks(seen[0].ticks, std::vector<SpectateTick>(game.ticks.begin(), game.ticks.begin() + 150)));
    const WatchStatus status = w->status();
    EXPECT_FALSE(status.watching);
    EXPECT_EQ(status.end_message, "Match ended - opponent disconnected");
  }
  EXPECT_TRUE(log.contains("[spectate] Match ended - opponent disconnected"));
}

TEST(LoopbackMatch, ASilentServerEndsTheStallWithZero) {
  test_support::StandInLobbyServer server;
  LogLines log;
  StepClock clock;
  // Held by pointer so that the relay can be destroyed in the middle of the test.
  auto relay = std::make_unique<SpectateState>(station_system(server.port(), log, std::nullopt, true, FINGERPRINT));
  const RelayedGame game = recorded_game(1, 30);
  relay->relay_game_begin(LOOPBACK_MATCH, listing(), game.header);
  play_on_relay(*relay, game, 0, 30);
  SpectateState watcher(station_system(server.port(), log, clock, true, FINGERPRINT));
  ASSERT_TRUE(wait_until([&] { return server.newest_game(LOOPBACK_MATCH) == 1; }, 5s));
  LiveMatch row;
  row.id = LOOPBACK_MATCH;
  ASSERT_TRUE(watcher.spectate_join(row));
  std::string header;
  // All 30 ticks must have arrived before the relay is destroyed, as nothing could send the
  // remaining ones afterwards.
  ASSERT_TRUE(wait_until([&] { return watcher.spectate_status().ticks_held == 30; }, 10s));
  ASSERT_TRUE(watcher.spectate_take_game_header(header, 20));
  EXPECT_EQ(header, game.header);
  watcher.spectate_set_watching(true);
  relay.reset();  // the relay goes away mid-game: nothing more comes
  std::atomic<bool> done{false};
  // spectate_tick blocks the test's own thread, so a second thread moves the watcher's clock. Each
  // 10 ms of real time adds one second, up to 400 seconds in about four, far beyond the 12001 ms
  // expected below.
  std::thread time_passes([&] {
    for (int n = 0; n < 400 && !done; ++n) {
      clock.advance_ms(1000);
      std::this_thread::sleep_for(10ms);
    }
  });
  SpectateTick tick;
  kelprun::u32 final_ticks = 0;
  // Ticks 0 to 29 are held, so 30 is the first one missing. The relay never declared the game
  // over, so the answer has to be 0 for a wait that ran out, not -1 for a finished game.
  const int answer = watcher.spectate_tick(30, 20, tick, final_ticks);
  done = true;
  time_passes.join();
  EXPECT_EQ(answer, 0);
  EXPECT_GE(watcher.watch_copy().waited_ms, 12001.0);
}

}  // namespace
}  // namespace talvok::spectate_test
