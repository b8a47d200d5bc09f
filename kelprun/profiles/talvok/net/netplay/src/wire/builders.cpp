/*
 * Builds the outgoing datagrams as byte vectors, each a common header followed by little-endian
 * fields in the order that the receiving side reads them. Hellos and leaves are short and fixed,
 * while a tick-input datagram combines timing, an acknowledgement, check records and a run of
 * inputs. The builders read the shared NetplayState, and sending is left to the callback passed
 * in.
 */
#include <algorithm>
#include <cstring>

#include "talvok/netplay/datagrams.h"
#include "wire/byte_order.h"
#include "talvok/rollback/rollback_play.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;
using kelprun::u8;

// Wraps after about 49.7 days, so receivers compare these times by difference.
u32 now_ms(const NetplayState& state) { return static_cast<u32>(state.now() / 1'000'000); }

// One slot's input of tick j as this copy sends it to peer p, or none.
const SlotInput* input_to_send(const NetplayState& state, int p, u32 slot, i64 j) {
  if ((state.peers[static_cast<std::size_t>(p)].slots & (1u << slot)) != 0) return nullptr;  // its own
  if ((state.local_mask & (1u << slot)) != 0) {
    const GuessedInput& e = state.guess_rings[slot][static_cast<std::size_t>(j) % kInputRing];
    return e.tick == j && e.extra_tick == j ? &e.input : nullptr;
  }
  if (state.peer_count <= 1) return nullptr;
  for (int k = 0; k < state.peer_count; ++k) {  // a battle-royale host relays
    const PeerTickInput& entry = state.peers[static_cast<std::size_t>(k)].ring[static_cast<std::size_t>(j) % kInputRing];
    if (entry.tick == j && (entry.present & (1u << slot)) != 0) return &entry.inputs[slot];
  }
  return nullptr;
}

}  // namespace

bool datagram_header_ok(std::span<const u8> bytes) {
  // The size test comes first, as the later tests read bytes 0 to 5. The kind in byte 4 is left to
  // the receiver.
  return bytes.size() >= kHeaderBytes && std::memcmp(bytes.data(), "TNP1", 4) == 0 && bytes[5] == 1;
}

// Writes eight bytes, so a body starts at offset 8, where take_leave looks for the reason.
void put_datagram_header(std::vector<u8>& out, DatagramKind kind) {
  out.insert(out.end(), {'T', 'N', 'P', '1'});
  wire::put_u8(out, static_cast<u8>(kind));
  wire::put_u8(out, 1);
  wire::put_u16(out, 0);
}

std::vector<u8> hello_datagram(const NetplayState& state, int peer) {
  std::vector<u8> out;
  put_datagram_header(out, DatagramKind::hello);
  wire::put_u64(out, state.fingerprint);
  wire::put_u32(out, state.local_mask);
  // Zero asks the peer to answer with its own hello; one tells it that no answer is needed.
  wire::put_u32(out, state.peers[static_cast<std::size_t>(peer)].hello_seen ? 1 : 0);
  return out;
}

std::vector<u8> leave_datagram(u8 reason) {
  std::vector<u8> out;
  put_datagram_header(out, DatagramKind::leave);
  wire::put_u8(out, reason);
  return out;
}

std::vector<u8> tick_inputs_datagram(NetplayState& state, int p, i64 up_to, i64 from, i64 tick) {
  const PeerLink& link = state.peers[static_cast<std::size_t>(p)];
  std::vector<u8> out;
  put_datagram_header(out, DatagramKind::tick_inputs);
  const u32 sent_at = now_ms(state);
  wire::put_u32(out, sent_at);
  wire::put_u32(out, link.echo_ms);
  // The time the peer's stamp waited here, which the peer subtracts so that its ping measures only
  // the line.
  wire::put_u32(out, link.echo_ms != 0 ? static_cast<u32>((state.now() - link.echo_at) / 1'000'000) : 0);
  const i64 confirmed = state.peer_count == 1 ? state.last_confirmed_tick : peer_ring_through(state, link);
  wire::put_u32(out, static_cast<u32>(confirmed));
  wire::put_u32(out, static_cast<u32>(tick));
  const std::size_t n = std::min(kMaxCheckRecords, state.recent_check_ticks.size());
  wire::put_u8(out, static_cast<u32>(n));
  // The newest records are taken, still in their stored order.
  for (std::size_t i = state.recent_check_ticks.size() - n; i < state.recent_check_ticks.size(); ++i) {
    const u32 t = state.recent_check_ticks[i];
    wire::put_u32(out, t);
    for (const u32 word : state.check_words[t]) wire::put_u32(out, word);
  }
  // Skips what the peer has: acknowledged through 100 and from -1 gives 101, while from 117 gives
  // 117.
  const i64 first = std::max(link.has_ours_through + 1, from);
  i64 stop = std::min(up_to, state.last_local_tick);
  if (state.peer_count > 1) {
    for (int q = 0; q < state.peer_count; ++q) {
      // A relayed tick must hold the other peers' inputs too. The receiver keeps the first entry
      // it gets for a tick, so one sent too early would stay incomplete there.
      if (q != p) stop = std::min(stop, peer_ring_through(state, state.peers[static_cast<std::size_t>(q)]));
    }
  }
  // May fall before first; the datagram then has no tick records but still carries the
  // acknowledgement and times.
  const i64 last = std::min(first + static_cast<i64>(kTicksPerDatagram) - 1, stop);
  wire::put_u32(out, static_cast<u32>(first));
  const std::size_t count_at = out.size();
  wire::put_u16(out, 0);
  u32 count = 0;
  for (i64 j = first; j <= last; ++j) {
    std::array<const SlotInput*, kPlaySlots> inputs{};
    u32 mask = 0;
    int present = 0;
    for (u32 s = 0; s < kPlaySlots; ++s) {
      inputs[s] = input_to_send(state, p, s, j);
      if (inputs[s] != nullptr) mask |= 1u << s, ++present;
    }
    // Tested before the tick is written, so none is cut in two. Two present slots need 1 + 56 = 57
    // bytes.
    if (out.size() + 1 + 28 * static_cast<std::size_t>(present) > kMaxDatagramBytes) break;
    wire::put_u8(out, mask);
    for (u32 s = 0; s < kPlaySlots; ++s) {
      if (inputs[s] == nullptr) continue;
      wire::put_u32(out, inputs[s]->buttons);
      out.insert(out.end(), inputs[s]->extra.begin(), inputs[s]->extra.end());
    }
    ++count;
  }
  // The count is known only now, since the size limit can end the loop early.
  wire::patch_u16(out, count_at, count);
  return out;
}

void send_hello_datagrams(const NetplayState& state, const DatagramSend& send) {
  for (int k = 0; k < state.peer_count; ++k) send(k, hello_datagram(state, k));
}

void send_leave_datagram(const NetplayState& state, u8 reason, const DatagramSend& send) {
  const std::vector<u8> leave = leave_datagram(reason);
  // A leave is not acknowledged, so it is repeated to get through a lossy line; taking it twice
  // changes nothing more.
  for (int round = 0; round < 20; ++round) {
    for (int k = 0; k < state.peer_count; ++k) send(k, leave);
  }
}

}  // namespace talvok
