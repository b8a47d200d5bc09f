// Bytes as the datagrams of the peers of one copy: a first byte picks the match (1-v-1 or a
// battle-royale host), then each datagram is a peer byte, a length byte and that many bytes.
// The rings and check records stay in bounds, each peer's entries hold only its own slots and
// ticks within one lap of the confirmed tick.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "talvok/netplay/datagrams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static std::ostringstream log;
  log.str({});
  auto state = std::make_unique<talvok::NetplayState>();
  state->log = &log;
  state->online = true;
  state->royale = (data[0] & 1) != 0;
  state->peer_count = state->royale ? 3 : 1;
  state->local_mask = state->royale ? 1 : 0b0101;
  if (state->royale) {
    for (int k = 0; k < 3; ++k) state->peers[static_cast<std::size_t>(k)].slots = 2u << k;
  } else {
    state->peers[0].slots = 0b1010;
  }
  state->last_confirmed_tick = static_cast<kelprun::i64>(data[0] >> 1) * 7 - 1;
  std::size_t at = 1;
  const talvok::DatagramSend ignore = [](int, std::span<const kelprun::u8>) {};
  while (at + 2 <= size) {
    const int peer = data[at] % 4;
    const std::size_t length = std::min<std::size_t>(data[at + 1] * 8, size - at - 2);
    talvok::receive_datagram(*state, peer, {data + at + 2, length}, 600, ignore);
    at += 2 + length;
  }
  for (int k = 0; k < state->peer_count; ++k) {
    const talvok::PeerLink& link = state->peers[static_cast<std::size_t>(k)];
    for (std::size_t i = 0; i < talvok::kInputRing; ++i) {
      const talvok::PeerTickInput& e = link.ring[i];
      if (e.tick < 0) continue;
      if ((e.present & ~link.slots) != 0 || static_cast<std::size_t>(e.tick) % talvok::kInputRing != i ||
          e.tick <= state->last_confirmed_tick || e.tick > state->last_confirmed_tick + 1024) {
        std::abort();
      }
    }
    for (const auto& [tick, words] : link.check_words) {
      if (tick % 30 != 0 || std::llabs(static_cast<long long>(tick) - 600) > 1024) std::abort();
    }
  }
  return 0;
}
