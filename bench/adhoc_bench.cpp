// The ad hoc air on the loopback: two stations, unpaced, agree one frame after the other (each
// sends its pad word on its stream and takes the other's before its clock moves on a frame,
// held within the air's lead), set beside a bare ping-pong of the same sockets; and the game's
// own network work of a several-console frame, recompiled, as a share of the frame.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "network/fuzz/adhoc_state_calls.h"
#include "talvok/adhoc/adhoc_errors.h"
#include "talvok/adhoc/adhoc_station.h"

namespace {

using kelprun::i32;
using kelprun::u64;
using kelprun::u8;
using talvok::AdhocStation;

constexpr u64 kFrameMicroseconds = 33367;  // one logic frame of the game at 30 a second

kelprun::u16 bench_port() { return static_cast<kelprun::u16>(40000 + (::getpid() % 1000) * 16); }

u64 wall_ms() {
  return static_cast<u64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
}

void BM_BareLoopbackPingPong(benchmark::State& state) {
  auto a = talvok::open_loopback_link(bench_port(), 0);
  auto b = talvok::open_loopback_link(bench_port(), 1);
  if (!a || !b) throw std::runtime_error("no ports");
  const std::vector<u8> word(24, 1);
  std::vector<u8> got;
  for (auto _ : state) {
    a->send(1, word);
    while (!b->receive(got)) b->wait(1);
    b->send(0, word);
    while (!a->receive(got)) a->wait(1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareLoopbackPingPong)->UseRealTime();

struct Side {
  std::unique_ptr<AdhocStation> station;
  i32 stream = 0;
  u64 frame = 0;
  u64 agreed = 0;  // frames of the other side taken
};

void connect(Side& client, Side& server) {
  const i32 listener = server.station->ptp_listen(2000, 5776, 240000, 40, 1);
  client.stream = client.station->ptp_open(0, talvok::station_mac(server.station->index()), 2000, 5776, 240000, 40);
  client.station->ptp_connect(client.stream, 2000000);
  talvok::AdhocMac mac{};
  kelprun::u16 port = 0;
  for (int i = 0; i < 1000 && (server.stream <= 0 || client.station->ptp_connect(client.stream, 0) != 0); ++i) {
    client.station->advance(client.station->now(), wall_ms());
    server.station->advance(server.station->now(), wall_ms());
    if (server.stream <= 0) server.stream = server.station->ptp_accept(listener, mac, port);
  }
  if (server.stream <= 0) throw std::runtime_error("no stream");
}

// One turn of a side: it takes what has come; with the other's word for its frame it moves its
// clock toward the next frame as far as the air lets it (as the scheduler would), and on
// reaching it sends that frame's word.
void turn(Side& side) {
  AdhocStation& s = *side.station;
  s.advance(s.now(), wall_ms());
  u8 word[8];
  while (s.ptp_receive(side.stream, word) == sizeof word) side.agreed += 1;
  if (side.agreed <= side.frame) return;
  const u64 next = (side.frame + 1) * kFrameMicroseconds;
  const auto limit = s.time_limit();
  const u64 to = limit ? std::min(next, *limit) : next;
  if (to <= s.now()) {
    s.announce();
    return;
  }
  s.advance(to, wall_ms());
  if (to < next) return;
  side.frame += 1;
  const u8 pad[8] = {static_cast<u8>(side.frame)};
  s.ptp_send(side.stream, pad);
}

void BM_AirLockstepFrames(benchmark::State& state) {
  Side sides[2];
  for (u8 n = 0; n < 2; ++n) {
    talvok::AirConfig config;
    config.station = n;
    config.base_port = bench_port();
    auto link = talvok::open_loopback_link(config.base_port, n);
    if (!link) throw std::runtime_error("no ports");
    sides[n].station = std::make_unique<AdhocStation>(config, std::move(link));
  }
  connect(sides[0], sides[1]);
  const u8 first[8] = {};
  for (Side& side : sides) side.station->ptp_send(side.stream, first);
  u64 frames = 0;
  for (auto _ : state) {
    const u64 target = sides[0].frame + 1;
    while (sides[0].frame < target) {
      turn(sides[0]);
      turn(sides[1]);
    }
    frames += 1;
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AirLockstepFrames)->UseRealTime();

// One frame of a four-console battle on the first console: the state step (its vitals every 10
// frames, its position every 15, its links header), each peer's datagram with a links header
// and an event start, a peer's vitals and position on the stream every tenth frame, and the
// battle's takes of every kind for every player.
void BM_GuestStateWorkPerFrame(benchmark::State& state) {
  using namespace adhoc_state;
  StateGuest g(4, 0, 3);
  Bytes datagram = StateGuest::frame(2, message(0, 1));
  const Bytes event = StateGuest::frame(2, message(5, 2));
  datagram.insert(datagram.end(), event.begin(), event.end());
  const u32 datagram_at = g.put(0, datagram), vitals_at = g.put(0x400, message(1, 3)),
            position_at = g.put(0x800, message(2, 3));
  const u32 own = g.fighter(0);
  u32 frame = 0;
  for (auto _ : state) {
    g.store_byte(own + kEventByte, 1);
    g.call(symbols::sym_AdhocStateSyncEntry, {});
    for (u32 link = 0; link < 3; ++link) {
      g.call(symbols::sym_adhoc_state_datagram, {link, datagram_at, static_cast<u32>(datagram.size())});
    }
    if (++frame % 10 == 0) {
      g.call(symbols::sym_adhoc_state_stream_frame, {2, vitals_at, 8 + kPayloadBytes[1]});
      g.call(symbols::sym_adhoc_state_stream_frame, {2, position_at, 8 + kPayloadBytes[2]});
    }
    for (u32 kind = 0; kind < 8; ++kind) {
      for (u32 player = 1; player < 4; ++player) g.take(player, kind);
    }
    for (u32 link = 0; link < 3; ++link) {
      g.store(g.call(symbols::sym_adhoc_state_queue_length, {kStream, link}), 0);
      g.store(g.call(symbols::sym_adhoc_state_queue_length, {kDatagram, link}), 0);
    }
  }
  state.counters["share_of_frame_percent"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(kFrameMicroseconds) * 1e-6 / 100.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GuestStateWorkPerFrame);

}  // namespace
