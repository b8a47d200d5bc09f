#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include "stand_in_game.h"
#include "talvok/netplay/netplay_session.h"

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
struct Station {
  std::ostringstream log;
  std::unique_ptr<NetplayState> state = std::make_unique<NetplayState>();
  UdpTransport transport{{}, &log};
  std::unique_ptr<NetplaySession> session;
  std::unique_ptr<StandInGame> game;
  std::atomic<bool> done{false};

  Station(kelprun::u32 local_mask, const Line& line, kelprun::u64 seed) {
    state->log = &log;
    state->rollback_on = state->online = true;
    state->local_mask = local_mask;
    state->remote_mask = state->peers[0].slots = local_mask ^ 0b1111;
    state->input_delay = line.input_delay;
    EXPECT_TRUE(transport.open_socket(0, "", 0, line.delay_ms, line.jitter_ms, line.loss_percent, seed));
    NetplayHostCalls host;
    host.window_open = [] { return true; };  // unpaced: the test runs as fast as the line lets it
    host.stream_input = [](kelprun::u32 slot, kelprun::i64 tick) { return std::optional<SlotInput>(scripted(slot, tick)); };
    host.build_identification = [] { return std::string("stand-in game, one build ok"); };
    session = std::make_unique<NetplaySession>(*state, transport, host);
    session->attach();
    const kelprun::i64 d = line.input_delay;
    // The pad gives each slot's input delay + 1 ticks before it is played.
    game = std::make_unique<StandInGame>(*state, [d](kelprun::u32 slot, kelprun::i64 tick) {
      return scripted(slot, tick == 0 ? 0 : tick + d + 1);
    });
  }

  // Plays until every tick up to kTicks is confirmed here and at the peer; then keeps
  // answering until the peer is done too.
  void run(const Station& peer) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (int frames = 0; frames < 20000 && std::chrono::steady_clock::now() < deadline; ++frames) {
      if (!done && (game->tick() < kTicks || state->resimulating || state->last_confirmed_tick < kTicks)) {
        game->frame();
      } else {
        done = true;
        if (peer.done) return;
        state->exchange(game->tick());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
};

void play(const Line& line) {
  const auto reference = reference_history();
  Station a(0b0101, line, 1111), b(0b1010, line, 2222);
  ASSERT_TRUE(a.transport.set_peer("127.0.0.1", b.transport.local_port()));
  ASSERT_TRUE(b.transport.set_peer("127.0.0.1", a.transport.local_port()));
  std::thread first([&] { a.run(b); });
  std::thread second([&] { b.run(a); });
  first.join();
  second.join();
  for (Station* s : {&a, &b}) {
    const NetplayState& st = *s->state;
    SCOPED_TRACE(s == &a ? "station a" : "station b");
    ASSERT_TRUE(s->done) << s->log.str();
    EXPECT_TRUE(st.connected);
    EXPECT_FALSE(st.aborted) << s->log.str();
    EXPECT_EQ(st.stats.too_far_back, 0u);
    EXPECT_GE(st.last_confirmed_tick, kTicks);
    for (kelprun::i64 t = 0; t <= kTicks; ++t) ASSERT_EQ(s->game->history.at(t), reference.at(t)) << "tick " << t;
  }
  EXPECT_EQ(a.state->fingerprint, b.state->fingerprint);
  EXPECT_GT(a.state->stats.rollbacks + b.state->stats.rollbacks, 0u);
}

TEST(LoopbackStations, TwoCopiesOnAPlainLineConfirmTheSameGame) { play({0, 0, 0, 0}); }

TEST(LoopbackStations, TwoCopiesOnALossyJitteryLineWithInputDelayConfirmTheSameGame) { play({20, 30, 8, 2}); }

TEST(LoopbackStations, TwoCopiesWithDelayAndTenPercentLossConfirmTheSameGame) { play({40, 10, 8, 2}); }

}  // namespace
}  // namespace talvok
