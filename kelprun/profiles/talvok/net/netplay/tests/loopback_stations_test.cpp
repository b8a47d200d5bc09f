#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "stand_in_game.h"
#include "talvok/netplay/netplay_session.h"
#include "talvok/rollback/desync.h"
#include "talvok/rollback/rollback_play.h"

namespace talvok {
namespace {

using testing::StandInGame;

constexpr kelprun::i64 kTicks = 300;

SlotInput scripted(kelprun::u32 slot, kelprun::i64 tick) {
  SlotInput input;
  input.buttons = static_cast<kelprun::u32>((tick / (5 + slot)) % 4) << slot;
  input.extra.fill(static_cast<kelprun::u8>(tick / 17 + slot));
  return input;
}

std::map<kelprun::i64, kelprun::u64> reference_history() {
  std::ostringstream log;
  auto state = testing::quiet_state(log);
  StandInGame game(*state, scripted);
  while (game.tick() < kTicks) game.frame();
  return game.history;
}

struct Line {
  int delay_ms;
  int loss_percent;
  int jitter_ms;
  kelprun::i64 input_delay;
};

// One copy: its state, socket, exchange and game, run on its own thread.
struct CopyStation {
  std::ostringstream log;
  std::unique_ptr<NetplayState> state = std::make_unique<NetplayState>();
  UdpTransport transport{{}, &log};
  std::unique_ptr<NetplaySession> session;
  std::unique_ptr<StandInGame> game;
  std::atomic<bool> done{false};

  // A 1-v-1 copy (`royale_slot` -1) or a battle-royale copy of that slot: the host (slot 0)
  // has the three joiners as peers 0-2, a joiner has the host alone.
  CopyStation(kelprun::u32 local_mask, const Line& line, kelprun::u64 seed, int royale_slot = -1,
          NetplayTestAids aids = {}) {
    state->log = &log;
    state->rollback_on = state->online = true;
    state->local_mask = local_mask;
    state->remote_mask = state->peers[0].slots = local_mask ^ 0b1111;
    if (royale_slot >= 0) {
      state->royale = true;
      state->is_host = royale_slot == 0;
      if (state->is_host) {
        state->peer_count = 3;
        for (int k = 0; k < 3; ++k) state->peers[static_cast<std::size_t>(k)].slots = 2u << k;
      }
    }
    state->input_delay = line.input_delay;
    EXPECT_TRUE(transport.open_socket(0, "", 0, line.delay_ms, line.jitter_ms, line.loss_percent, seed));
    NetplayHostCalls host;
    host.window_open = [] { return true; };  // unpaced: the test runs as fast as the line lets it
    host.stream_input = [](kelprun::u32 slot, kelprun::i64 tick) { return std::optional<SlotInput>(scripted(slot, tick)); };
    host.build_identification = [] { return std::string("stand-in game, one build ok"); };
    host.flip_fighter_position = [this] {
      game->flip_a_bit();
      return true;
    };
    session = std::make_unique<NetplaySession>(*state, transport, host, aids);
    session->attach();
    const kelprun::i64 d = line.input_delay;
    // The pad gives each slot's input delay + 1 ticks before it is played.
    game = std::make_unique<StandInGame>(*state, [d](kelprun::u32 slot, kelprun::i64 tick) {
      return scripted(slot, tick == 0 ? 0 : tick + d + 1);
    });
  }

  // As the replay module does: every 30th tick's words once its inputs are confirmed, here
  // the state word after it.
  void note_check_words() {
    const kelprun::i64 through = std::min(state->last_confirmed_tick, game->tick());
    for (; next_check <= through && !state->resimulating; next_check += 30) {
      const kelprun::u64 word = game->history.at(next_check);
      netplay_note_check_words(*state, static_cast<kelprun::u32>(next_check),
                               {static_cast<kelprun::u32>(word), static_cast<kelprun::u32>(word >> 32), 0, 0,
                                static_cast<kelprun::u32>(next_check)});
    }
  }
  kelprun::i64 next_check = 30;

  // Plays until every tick up to kTicks is confirmed here; then keeps answering until every
  // other copy is done too. The answers go out at a tick no further ahead of the others than
  // the exchange lets a copy run, so that answering never waits for a copy that stopped.
  void run(const std::vector<CopyStation*>& all) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (int frames = 0; frames < 20000 && std::chrono::steady_clock::now() < deadline; ++frames) {
      if (!done && (game->tick() < kTicks || state->resimulating || state->last_confirmed_tick < kTicks)) {
        game->frame();
        note_check_words();
      } else {
        done = true;
        if (std::all_of(all.begin(), all.end(), [](const CopyStation* s) { return s->done.load(); })) return;
        state->exchange(std::min(game->tick(), all_peers_through(*state) + state->max_ahead - 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
};

void check_stations(const std::vector<CopyStation*>& stations) {
  const auto reference = reference_history();
  std::vector<std::thread> threads;
  for (CopyStation* s : stations) threads.emplace_back([s, &stations] { s->run(stations); });
  for (std::thread& t : threads) t.join();
  for (CopyStation* s : stations) {
    const NetplayState& st = *s->state;
    SCOPED_TRACE("station of slots " + std::to_string(st.local_mask));
    ASSERT_TRUE(s->done) << s->log.str();
    EXPECT_TRUE(st.connected);
    EXPECT_FALSE(st.aborted) << s->log.str();
    EXPECT_EQ(st.stats.too_far_back, 0u);
    EXPECT_GE(st.last_confirmed_tick, kTicks);
    for (kelprun::i64 t = 0; t <= kTicks; ++t) ASSERT_EQ(s->game->history.at(t), reference.at(t)) << "tick " << t;
    EXPECT_EQ(st.fingerprint, stations.front()->state->fingerprint);
  }
  kelprun::u64 rollbacks = 0;
  for (CopyStation* s : stations) rollbacks += s->state->stats.rollbacks;
  EXPECT_GT(rollbacks, 0u);
}

void play(const Line& line) {
  CopyStation a(0b0101, line, 1111), b(0b1010, line, 2222);
  ASSERT_TRUE(a.transport.set_peer("127.0.0.1", b.transport.local_port()));
  ASSERT_TRUE(b.transport.set_peer("127.0.0.1", a.transport.local_port()));
  check_stations({&a, &b});
}

// The host relays each joiner's inputs to the other two.
void play_royale(const Line& line) {
  std::vector<std::unique_ptr<CopyStation>> owned;
  for (int slot = 0; slot < 4; ++slot) {
    owned.push_back(std::make_unique<CopyStation>(1u << slot, line, 100u + static_cast<kelprun::u64>(slot), slot));
  }
  CopyStation& host = *owned[0];
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(host.transport.set_slot_address(k, "127.0.0.1", owned[static_cast<std::size_t>(k) + 1]->transport.local_port()));
    ASSERT_TRUE(owned[static_cast<std::size_t>(k) + 1]->transport.set_peer("127.0.0.1", host.transport.local_port()));
  }
  std::vector<CopyStation*> stations;
  for (auto& s : owned) stations.push_back(s.get());
  check_stations(stations);
}

TEST(LoopbackStations, TwoCopiesOnAPlainLineConfirmTheSameGame) { play({0, 0, 0, 0}); }

TEST(LoopbackStations, TwoCopiesOnALossyJitteryLineWithInputDelayConfirmTheSameGame) { play({20, 30, 8, 2}); }

TEST(LoopbackStations, TwoCopiesWithDelayAndTenPercentLossConfirmTheSameGame) { play({40, 10, 8, 2}); }

// A line with delay, loss and jitter and a 2 s blackout at tick 100: both copies confirm the
// same game, every check word agrees, and nothing went too far back.
TEST(LoopbackStations, TwoCopiesComeThroughABlackoutWithEveryCheckTheSame) {
  NetplayTestAids blackout;
  blackout.blackout_tick = 100;
  blackout.blackout_ms = 2000;
  const Line line{40, 10, 8, 2};
  CopyStation a(0b0101, line, 1111, -1, blackout), b(0b1010, line, 2222);
  ASSERT_TRUE(a.transport.set_peer("127.0.0.1", b.transport.local_port()));
  ASSERT_TRUE(b.transport.set_peer("127.0.0.1", a.transport.local_port()));
  const auto began = std::chrono::steady_clock::now();
  check_stations({&a, &b});
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
  EXPECT_NE(a.log.str().find("[netplay] test: nothing goes or comes for 2000 ms\n"), std::string::npos);
  for (const CopyStation* s : {&a, &b}) {
    EXPECT_EQ(s->log.str().find("DESYNC"), std::string::npos) << s->log.str();
    EXPECT_GE(s->state->checks_same, 9u);
    EXPECT_EQ(s->state->checks_different, 0u);
    EXPECT_GT(s->state->waits, 0u);
  }
}

// A fault in one copy's state shows at the first check tick after it, naming fighter 0.
TEST(LoopbackStations, AFaultInOneCopyIsReportedAtTheNextCheckTick) {
  NetplayTestAids fault;
  fault.fault_tick = 100;
  CopyStation a(0b0101, {0, 0, 0, 0}, 1111, -1, fault), b(0b1010, {0, 0, 0, 0}, 2222);
  ASSERT_TRUE(a.transport.set_peer("127.0.0.1", b.transport.local_port()));
  ASSERT_TRUE(b.transport.set_peer("127.0.0.1", a.transport.local_port()));
  std::vector<CopyStation*> stations = {&a, &b};
  std::thread first([&] { a.run(stations); });
  std::thread second([&] { b.run(stations); });
  first.join();
  second.join();
  const std::string text = a.log.str();
  const std::size_t fired = text.find("[netplay] fault: fighter 0's position changed in this copy only, after tick ");
  ASSERT_NE(fired, std::string::npos) << text;
  const kelprun::i64 tick = std::atoll(text.c_str() + fired + 76);
  const kelprun::i64 check = (tick / 30 + 1) * 30;
  for (const CopyStation* s : stations) {
    const std::string log = s->log.str();
    const std::size_t desync = log.find("[netplay] DESYNC at tick ");
    ASSERT_NE(desync, std::string::npos) << log;
    const std::string expected = "[netplay] DESYNC at tick " + std::to_string(check) + ": fighter 0 (here";
    EXPECT_EQ(log.substr(desync, expected.size()), expected) << log;
    EXPECT_GT(s->state->checks_same, 0u) << "the ticks before the fault agreed";
  }
}

TEST(LoopbackStations, AFourWayBattleRoyaleOnAPlainLineConfirmsTheSameGame) { play_royale({0, 0, 0, 0}); }

TEST(LoopbackStations, AFourWayBattleRoyaleOnALossyLineConfirmsTheSameGame) { play_royale({10, 20, 5, 1}); }

}  // namespace
}  // namespace talvok
