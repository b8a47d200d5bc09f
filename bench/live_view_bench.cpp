// Spectating against the 16.683 ms frame: the main thread's relay_tick and spectate_tick per
// tick, the lock held per datagram and per step of the spectate thread's pass with 64 datagrams
// waiting, and the ticks a second that a relay, the stand-in lobby server and four watchers
// sustain on the loopback.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "live_view_station.h"
#include "support/live_view_stand_in/stand_in_lobby_server.h"

namespace {

using namespace talvok;
using namespace talvok::spectate_test;
using Clock = std::chrono::steady_clock;

constexpr const char* MATCH = "be9c4a11";
constexpr kelprun::u32 STREAM = 0xBE9C4A11;
constexpr kelprun::u32 TWO_FIGHTERS = 0x3;
constexpr kelprun::u32 GAME_TICKS = 36000;  // ten minutes of play

LiveMatchInfo listing() {
  LiveMatchInfo info;
  info.names = {"Aya", "Bo"};
  info.fingerprint = hex16(0x0123456789abcdef);
  return info;
}

void BM_RelayTick(benchmark::State& state) {
  ScriptedServer server;
  StepClock clock;
  LogLines log;
  SpectateState relay(station_system(server.port(), log, clock));
  relay.relay_game_begin(MATCH, listing(), std::string(2500, 'h'));
  const SpectateTick tick = numbered_tick(7, TWO_FIGHTERS, false);
  kelprun::u32 index = 0;
  for (auto _ : state) {
    relay.relay_tick(index, tick);
    if (++index == GAME_TICKS) {
      state.PauseTiming();
      relay.relay_game_over(index);
      relay.relay_game_begin(MATCH, listing(), "next");
      index = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RelayTick);

// A watcher holding a whole game: each call finds its tick held and copies it out.
struct HeldGame {
  ScriptedServer server;
  StepClock clock;
  LogLines log;
  SpectateState watcher{station_system(server.port(), log, clock)};
  kelprun::u32 held = 0;

  explicit HeldGame(kelprun::u32 ticks) {
    LiveMatch match;
    match.id = MATCH;
    watcher.spectate_join(match);
    watcher.receive_from_server(build_lobby_message("SPECTATING", {{"id", MATCH}, {"game", "1"}}));
    watcher.receive_from_server(
        chunk_datagram(SpectateKind::watcher_chunk, {SpectateKind::watcher_chunk, STREAM, 1}, 0, 1, "header"));
    while (held < ticks) watcher.receive_from_server(ticks_datagram_at(held, 21));
    std::string header;
    watcher.spectate_take_game_header(header, 20);
    watcher.spectate_set_watching(true);
  }
  // A full datagram of two-fighter ticks from `first`, as the server forwards them.
  std::string ticks_datagram_at(kelprun::u32 first, kelprun::u32 count) {
    std::string encoded;
    for (kelprun::u32 i = first; i < first + count; ++i) encode_tick(encoded, numbered_tick(i, TWO_FIGHTERS, i % 30 == 0));
    TicksPayload head;
    head.first = first;
    head.count = static_cast<kelprun::u16>(count);
    held = std::max(held, first + count);
    return ticks_datagram(SpectateKind::watcher_ticks, {SpectateKind::watcher_ticks, STREAM, 1}, head, encoded, 4);
  }
};

void BM_SpectateTick(benchmark::State& state) {
  HeldGame game(GAME_TICKS);
  SpectateTick tick;
  kelprun::u32 final_ticks = 0;
  kelprun::u32 index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game.watcher.spectate_tick(index, 20, tick, final_ticks));
    if (++index == GAME_TICKS) index = 0;
  }
}
BENCHMARK(BM_SpectateTick);

// The lock held for one datagram of the pass: a full ticks datagram (21 two-fighter ticks),
// each a repeat the watcher decodes and skips, the heaviest that comes in steady play.
void BM_LockHoldPerDatagram(benchmark::State& state) {
  HeldGame game(GAME_TICKS);
  const std::string datagram = game.ticks_datagram_at(GAME_TICKS - 21, 21);
  for (auto _ : state) game.watcher.receive_from_server(datagram);
}
BENCHMARK(BM_LockHoldPerDatagram);

// A whole pass of the spectate thread with 64 datagrams waiting, taken one at a time under
// the lock, beside the relay step and the watcher step (each one hold of the lock).
void BM_PassWith64Datagrams(benchmark::State& state) {
  HeldGame game(GAME_TICKS);
  game.watcher.relay_game_begin(MATCH, listing(), std::string(2500, 'h'));
  const std::string datagram = game.ticks_datagram_at(GAME_TICKS - 21, 21);
  for (auto _ : state) {
    state.PauseTiming();
    for (int n = 0; n < 64; ++n) game.server.send_to(game.watcher.local_port(), datagram);
    game.clock.advance_ms(100);  // both steps have something to send
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.ResumeTiming();
    game.watcher.run_pass(4);
    state.PauseTiming();
    game.server.take(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PassWith64Datagrams)->Unit(benchmark::kMicrosecond);

// The most ticks a second the relay's pacing lets out: one datagram of new ticks every 8 ms,
// each as many ticks of this kind as fit in 64 ticks and 1200 bytes.
double paced_ticks_per_second(kelprun::u32 slots) {
  std::vector<std::string> encoded(TICKS_PER_DATAGRAM + 1);
  for (std::string& tick : encoded) encode_tick(tick, numbered_tick(0, slots, false));
  std::string batch;
  return take_tick_batch(encoded, 0, batch) * (1000.0 / NEW_TICKS_MS);
}

// Ticks pushed through a relay, the stand-in and four watchers until every watcher holds them
// all: the sustained rate in ticks a second, for ticks of the slots in the argument (0x3: a
// two-fighter match, 57 bytes a tick; 0x1: one fighter, 29 bytes), beside the ceiling that the
// relay's pacing sets (21 two-fighter ticks a datagram: 43.75 times the game's rate).
void BM_LoopbackTicksPerSecond(benchmark::State& state) {
  const kelprun::u32 ticks = 6000;
  const auto slots = static_cast<kelprun::u32>(state.range(0));
  state.counters["paced_times_60Hz"] = paced_ticks_per_second(slots) / 60.0;
  for (auto _ : state) {
    test_support::StandInLobbyServer server;
    LogLines log;
    SpectateState relay(station_system(server.port(), log, std::nullopt, true));
    std::vector<std::unique_ptr<SpectateState>> watchers;
    relay.relay_game_begin(MATCH, listing(), std::string(2500, 'h'));
    const auto listed_by = Clock::now() + std::chrono::seconds(5);
    while (server.newest_game(MATCH) == 0 && Clock::now() < listed_by) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int w = 0; w < 4; ++w) {
      watchers.push_back(std::make_unique<SpectateState>(station_system(server.port(), log, std::nullopt, true)));
      LiveMatch match;
      match.id = MATCH;
      watchers.back()->spectate_join(match);
    }
    const auto start = Clock::now();
    for (kelprun::u32 t = 0; t < ticks; ++t) relay.relay_tick(t, numbered_tick(t, slots, false));
    relay.relay_game_over(ticks);
    const auto give_up = start + std::chrono::seconds(30);
    auto all_held = [&] {
      return std::all_of(watchers.begin(), watchers.end(), [&](const auto& w) { return w->spectate_status().game_over; });
    };
    while (!all_held() && Clock::now() < give_up) std::this_thread::sleep_for(std::chrono::microseconds(500));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["ticks_per_s"] = ticks / seconds;
    state.counters["times_60Hz"] = ticks / seconds / 60.0;
    if (!all_held()) state.SkipWithError("the watchers did not get every tick within 30 s");
  }
}
BENCHMARK(BM_LoopbackTicksPerSecond)->Arg(0x3)->Arg(0x1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
