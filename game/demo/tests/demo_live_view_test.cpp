// The demo's recorded battle watched live: a relay station hands it over tick by tick as a
// match's host does, the stand-in lobby server on 127.0.0.1 carries it through a line that
// drops, delays and repeats datagrams, and a watcher station takes every tick as it arrives.
// The game the watcher put together must be the recorded one byte for byte, and the booted
// test disc in a TalvokNative child must play it to its end with every check word matched.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "demo_child.h"
#include "demo_netplay_replay.h"
#include "live_view_station.h"
#include "support/live_view_stand_in/stand_in_lobby_server.h"
#include "support/temp_dir.h"
#include "talvok/replay_format/replay_file.h"

namespace demo_child {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using talvok::ReplayData;
using talvok::SpectateTick;
using Clock = std::chrono::steady_clock;
using talvok::spectate_test::wait_until;

constexpr const char* MATCH = "de3097b1";

// The header the relay uploads: the game's replay text without its ticks.
std::string set_up_text(ReplayData data) {
  data.inputs.clear();
  data.check_words.clear();
  data.ticks = 0;
  return talvok::replay_file_text(data);
}

SpectateTick tick_of(const ReplayData& data, std::size_t t) {
  SpectateTick tick;
  for (std::size_t slot = 0; slot < talvok::kReplaySlots; ++slot) {
    if (data.inputs.presence[t][slot] != 0) tick.slots |= 1u << slot;
  }
  tick.inputs = data.inputs.inputs[t];
  if (const auto words = data.check_words.find(t); words != data.check_words.end()) {
    tick.has_checks = true;
    tick.checks = words->second;
  }
  return tick;
}

// The watched game as a replay: the header's set-up with the ticks as they came.
ReplayData watched_replay(const std::string& header, const std::vector<SpectateTick>& ticks) {
  ReplayData data;
  std::istringstream in(header);
  std::string error;
  EXPECT_TRUE(talvok::read_replay_file(in, data, error, false)) << error;
  for (std::size_t t = 0; t < ticks.size(); ++t) {
    talvok::ReplayTick tick;
    tick.inputs = ticks[t].inputs;
    for (std::size_t slot = 0; slot < talvok::kReplaySlots; ++slot) tick.present[slot] = (ticks[t].slots >> slot) & 1u;
    data.inputs.push_back(tick);
    if (ticks[t].has_checks) data.check_words[t] = ticks[t].checks;
  }
  data.ticks = static_cast<kelprun::u32>(ticks.size());
  return data;
}

TEST(DemoLiveView, TheRecordedBattleWatchedThroughALossyServerIsTheSameGameAndPlaysInTheBootedGame) {
  const fs::path recorded = recorded_demo_replay();
  ASSERT_FALSE(recorded.empty());
  ReplayData match;
  std::string error;
  ASSERT_TRUE(talvok::read_replay_path(recorded, match, error, false)) << error;
  ASSERT_EQ(match.inputs.size(), static_cast<std::size_t>(kBattleTicks));

  test_support::StandInLobbyServer server({20, 30, 5, 97});
  talvok::spectate_test::LogLines log;
  talvok::SpectateState relay(talvok::spectate_test::station_system(server.port(), log, std::nullopt, true));
  talvok::SpectateState watcher(talvok::spectate_test::station_system(server.port(), log, std::nullopt, true));
  relay.relay_game_begin(MATCH, talvok::LiveMatchInfo{}, set_up_text(match));
  ASSERT_TRUE(wait_until([&] { return server.newest_game(MATCH) == 1; }, 10s));

  // The host's ticks come at four times the game's rate while the watcher plays them.
  std::thread host([&] {
    for (std::size_t t = 0; t < match.inputs.size(); ++t) {
      relay.relay_tick(static_cast<kelprun::u32>(t), tick_of(match, t));
      std::this_thread::sleep_for(4ms);
    }
    relay.relay_game_over(static_cast<kelprun::u32>(match.inputs.size()));
  });
  talvok::LiveMatch row;
  row.id = MATCH;
  const bool joined = watcher.spectate_join(row);
  std::string header;
  const bool ready = joined && wait_until([&] { return watcher.spectate_take_game_header(header, 20); }, 30s);
  std::vector<SpectateTick> ticks;
  int answer = 0;
  kelprun::u32 final_ticks = 0;
  if (ready) {
    watcher.spectate_set_watching(true);
    const auto end = Clock::now() + 60s;
    for (SpectateTick tick; Clock::now() < end && ticks.size() <= match.inputs.size();) {
      answer = watcher.spectate_tick(static_cast<kelprun::u32>(ticks.size()), 20, tick, final_ticks);
      if (answer != 1) break;
      ticks.push_back(tick);
    }
  }
  host.join();
  watcher.spectate_leave();
  ASSERT_TRUE(joined);
  ASSERT_TRUE(ready) << "no game header within 30 s";
  EXPECT_EQ(answer, -1) << "the game ends after its last tick";
  EXPECT_EQ(final_ticks, match.inputs.size());
  EXPECT_TRUE(log.contains("[spectate] live match de3097b1: game 1 over at tick 880"));
  // Watched as it was played: the watcher ran out of ticks and waited for the host.
  {
    const std::lock_guard held(*log.lock);
    EXPECT_TRUE(std::any_of(log.lines->begin(), log.lines->end(), [](const std::string& line) {
      return std::regex_match(line, std::regex("\\[spectate\\] left live match de3097b1: 880 ticks received, "
                                               "[1-9][0-9]* stalls \\([0-9]+ ms waiting\\)"));
    }));
  }

  const ReplayData watched = watched_replay(header, ticks);
  ASSERT_EQ(talvok::replay_file_text(watched), read_text(recorded));

  test_support::TempDir dir;
  const fs::path file = dir.path() / "watched.qrnr";
  ASSERT_TRUE(talvok::save_replay_file(watched, file));
  const test_support::ChildResult child = run(dir.path(), "770000", {{"TALVOK_DEV_REPLAY_PLAY", file.string()}});
  ASSERT_FALSE(child.timed_out) << child.out;
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_TRUE(has(child.out, "[replay] playing watched.qrnr: " + std::to_string(kBattleTicks) + " ticks at 60 Hz"))
      << child.out;
  EXPECT_FALSE(has(child.out, "not the same")) << child.out;
  EXPECT_TRUE(std::regex_search(child.out, std::regex("\\[replay\\] playback of watched\\.qrnr ended with the battle: " +
                                                      std::to_string(kBattleChecks) + " checks, 0 different")))
      << child.out;
}

}  // namespace
}  // namespace demo_child
