// Bytes as the battle-start exchange's datagrams at one copy: a first byte picks the role
// (1-v-1 host or joiner, battle-royale host or joiner), then each datagram is a peer byte, a
// length byte and that many bytes. Each role takes only its own kinds, into the sender's
// record, and a chunk is marked only with its whole length.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "talvok/netplay/bootstrap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  auto state = std::make_unique<talvok::NetplayState>();
  state->is_host = (data[0] & 1) != 0;
  state->royale = (data[0] & 2) != 0;
  state->peer_count = state->royale && state->is_host ? 3 : 1;
  std::size_t at = 1;
  while (at + 2 <= size) {
    const int peer = data[at] % 4;
    const std::size_t length = std::min<std::size_t>(data[at + 1] * 8 + data[at] / 4, size - at - 2);
    const std::span<const std::uint8_t> bytes(data + at + 2, length);
    talvok::bootstrap_take(*state, peer, bytes);
    const bool chunk = length >= 11 && bytes[4] == 6 && bytes[8] < 6;
    if (chunk && state->chunk_flags[bytes[8]]) {
      const std::size_t expected = bytes[8] == 5 ? 1092 : 1120;
      if ((bytes[9] | bytes[10] << 8) == expected && length >= 11 + expected &&
          !std::equal(bytes.begin() + 11, bytes.begin() + 11 + expected, state->setup_image.begin() + bytes[8] * 1120)) {
        std::abort();
      }
    }
    at += 2 + length;
  }
  const bool pair_host = state->is_host && !state->royale;
  const bool royale_host = state->is_host && state->royale;
  for (const bool got : state->chunk_flags) {
    if (got && state->is_host) std::abort();
  }
  if (!pair_host && (state->picks_flags[0] || state->picks_flags[1] || state->joiner_acknowledged)) std::abort();
  for (std::size_t k = 0; k < talvok::kMaxPeers; ++k) {
    const talvok::PeerLink& link = state->peers[k];
    const bool in_use = static_cast<int>(k) < state->peer_count;
    if ((!royale_host || !in_use) && (link.picks_received[0] || link.picks_received[1] || link.setup_taken)) std::abort();
    if (link.picks_received[1] && !link.picks_received[0]) std::abort();
  }
  return 0;
}
