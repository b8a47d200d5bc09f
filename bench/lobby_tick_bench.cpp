// One frame of the online screens' lobby work: the pump over 64 LAN announcements and 128
// queued messages (ROSTER, CARD and a 64-row ROOMS), then the tick of a battle royale host of
// three guests with 256 listings to probe. The share of a 16.683 ms frame is reported.
#include <benchmark/benchmark.h>

#include <string>

#include "lobby_fakes.h"

namespace {

using namespace talvok;

constexpr double FRAME_US = 16683.0;

std::string rooms_reply() {
  LobbyFields rows;
  for (int i = 0; i < 64; ++i) rows.emplace_back("r" + std::to_string(i), "s" + std::to_string(i) + "|Den|Kai|ka0|T|1|Waiting|30|0|1");
  return build_lobby_message("ROOMS", rows);
}

void BM_LobbyFrame(benchmark::State& bench) {
  FakeMachine machine;
  machine.environment["TALVOK_LOBBY_SERVER"] = "lobby.example:27900";
  machine.environment["TALVOK_CONNECTION"] = "lan";
  FakeSocket socket;
  FakeLan lan;
  lan.open();
  LobbyClient client(machine.system(), socket, &lan);
  client.profile.player_uuid = std::string(32, 'a');
  client.profile.player_secret = std::string(64, 'b');
  client.profile.room_mode = 2;
  client.create_room(false, 1);
  LobbyState& state = client.state;
  for (int slot = 1; slot <= 3; ++slot) {
    state.slots[slot].present = true;
    state.slots[slot].address = "10.0.0." + std::to_string(slot);
    state.slots[slot].port = 6000 + slot;
  }
  state.screen = 2;
  for (int i = 0; i < 256; ++i) {
    RoomListing& listing = state.rooms["l" + std::to_string(i)];
    listing.address = "192.168.1." + std::to_string(i % 250);
    listing.port = 27800;
  }
  std::vector<std::string> announces;
  for (int i = 0; i < 64; ++i) {
    announces.push_back(build_lobby_message(
        "ANNOUNCE", {{"name", "Kai"}, {"id", "l" + std::to_string(i)}, {"room", "Den"}, {"status", "Waiting"}, {"port", "27800"}}));
  }
  const std::string roster = build_lobby_message("ROSTER", {{"n0", "Rin"}, {"n1", "Kai"}, {"n2", "Mo"}, {"n3", "Vi"}});
  const std::string card = build_lobby_message("CARD", {{"name", "Kai"}, {"ready", "1"}});
  const std::string rooms = rooms_reply();
  for (auto _ : bench) {
    bench.PauseTiming();
    for (const auto& bytes : announces) lan.waiting.emplace_back(bytes, "192.168.1.9");
    socket.queue.push_back({rooms, "10.1.2.3", 27900});
    for (int i = 1; i < 128; ++i) socket.queue.push_back({i % 2 ? roster : card, "10.0.0.1", 6001});
    // Every listing is due for its probe again, as after a second.
    for (auto& [id, listing] : state.rooms) listing.last_probe_sent = 0;
    machine.now_ns += 16'683'000ull;
    socket.sent.clear();
    bench.ResumeTiming();
    client.lobby_lan_pump();
    client.lobby_tick();
    benchmark::DoNotOptimize(state.rooms.size());
  }
  // Inverted rate: seconds / (iterations x frame / 1e8) is the per cent of a frame each took.
  bench.counters["frame_share_percent"] = benchmark::Counter(
      static_cast<double>(bench.iterations()) * FRAME_US / 1e8,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
