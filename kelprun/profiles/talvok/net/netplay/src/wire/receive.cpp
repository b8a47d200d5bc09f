/*
 * Takes one datagram apart and applies it to the shared NetplayState. After the header check, the
 * kind selects a handler: hellos connect the copies or refuse the match, leaves mark the peer as
 * gone, and tick inputs update timing, acknowledgements, check records and the peer's input ring.
 * A field that is cut off ends the reading, but what was applied before it stays.
 */
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "talvok/netplay/datagrams.h"
#include "talvok/rollback/desync.h"
#include "wire/byte_order.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kCheckEvery = 30;
// About 17 seconds to either side of the current tick.
constexpr i64 kCheckWindow = 1024;
constexpr u32 kMaxRoundTripMs = 10000;

void refuse(NetplayState& state, const std::string& line) {
  // The first reason stands; repeated hellos do not log it again.
  if (state.aborted) return;
  *state.log << line << "\n";
  state.aborted = true;
  state.end_reason = 5;
}

void take_hello(NetplayState& state, int peer, wire::Reader& in, const DatagramSend& send) {
  const auto fingerprint = in.take(8);
  const auto mask = in.u32();
  const auto seen = in.u32();
  if (!fingerprint || !mask || !seen) return;
  // Copies that differ in build or opening inputs would not play the same match, so they must not
  // connect.
  if (*fingerprint != state.fingerprint) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "[netplay] the peer is not running the same build and replay (fingerprint %" PRIx64 ", here %" PRIx64
                  "): not connecting",
                  *fingerprint, state.fingerprint);
    refuse(state, line);
    return;
  }
  if ((*mask & state.local_mask) != 0) {
    refuse(state, "[netplay] the peer plays slots this copy plays too (" + std::to_string(*mask) + "): not connecting");
    return;
  }
  state.peers[static_cast<std::size_t>(peer)].hello_seen = true;
  bool everyone = true;
  for (int k = 0; k < state.peer_count; ++k) everyone &= state.peers[static_cast<std::size_t>(k)].hello_seen;
  if (!state.connected && everyone) {
    state.connected = true;
    // Headless pacing counts from the moment of connecting, not from the wait before it.
    state.pacing_base = state.now();
    state.paced_frames = 0;
  }
  // Built after hello_seen was set, so the answer says 1 and gets no answer itself; two copies
  // cannot go on replying to each other.
  if (*seen == 0) send(peer, hello_datagram(state, peer));
}

// Check records: more than four end the datagram; only multiples of 30 near this copy's tick
// are kept, each once.
bool take_check_records(NetplayState& state, PeerLink& link, wire::Reader& in, u32 n, i64 tick) {
  // False also makes the caller skip the tick records, whose place in the datagram is then
  // unknown.
  if (n > kMaxCheckRecords) return false;
  for (u32 r = 0; r < n; ++r) {
    const auto t = in.u32();
    CheckWords words{};
    for (u32& word : words) {
      const auto w = in.u32();
      if (!w) return false;
      word = *w;
    }
    if (!t) return false;
    const bool near = std::llabs(static_cast<i64>(*t) - tick) <= kCheckWindow;
    if (*t % kCheckEvery != 0 || !near || link.check_ticks_seen.contains(*t)) continue;
    link.check_ticks_seen.insert(*t);
    link.check_words[*t] = words;
    report_desync(state, *t);
  }
  return true;
}

// Tick records: each peer plays only its own slots, and a tick is kept only within one lap
// of the ring past the confirmed tick, so a pending entry is never overwritten.
void take_tick_records(NetplayState& state, PeerLink& link, wire::Reader& in) {
  const auto first = in.i32();
  const auto count = in.take(2);
  if (!first || !count) return;
  for (u32 r = 0; r < *count; ++r) {
    const auto mask = in.take(1);
    if (!mask) return;
    PeerTickInput entry;
    entry.tick = static_cast<i64>(*first) + r;
    for (u32 s = 0; s < kPlaySlots; ++s) {
      if ((*mask & (1u << s)) == 0) continue;
      SlotInput input;
      const auto buttons = in.u32();
      if (!buttons || !in.bytes(input.extra)) return;
      input.buttons = *buttons;
      // Tested after the fields were read, so the reader stands at the next slot even when this
      // one is dropped.
      if ((link.slots & (1u << s)) == 0) continue;
      entry.present |= 1u << s;
      entry.inputs[s] = input;
    }
    const i64 i = entry.tick;
    PeerTickInput& kept = link.ring[static_cast<std::size_t>(i) % kInputRing];
    // With a ring of 128 and tick 100 confirmed, ticks 101 to 228 are taken, each with an index of
    // its own.
    const bool in_window = i > state.last_confirmed_tick && i <= state.last_confirmed_tick + static_cast<i64>(kInputRing);
    // The first entry for a tick wins, so resent copies change nothing.
    if (in_window && kept.tick != i) kept = entry;
  }
}

void take_tick_inputs(NetplayState& state, int peer, wire::Reader& in, i64 tick) {
  PeerLink& link = state.peers[static_cast<std::size_t>(peer)];
  const auto sent_at = in.u32();
  const auto echo = in.u32();
  const auto held = in.u32();
  const auto confirmed = in.i32();
  const auto their_tick = in.i32();
  const auto n = in.take(1);
  // All six fields must be there before any of them touches the link.
  if (!sent_at || !echo || !held || !confirmed || !their_tick || !n) return;
  const i64 now = state.now();
  // Datagrams can arrive out of order, so an older tick must not set the estimate back.
  if (*their_tick > link.peer_tick) {
    link.peer_tick = *their_tick;
    link.peer_tick_at = now;
  }
  // The signed difference stays right when the clock wraps: 5 after 0xFFFFFFFB gives 10 and counts
  // as newer. Zero means that no stamp was taken yet.
  if (link.echo_ms == 0 || static_cast<kelprun::i32>(*sent_at - link.echo_ms) > 0) {
    link.echo_ms = *sent_at;
    link.echo_at = now;
  }
  if (*echo != 0) {
    // At 5000 ms, an echo of 4930 held for 20 ms gives a ping of 50. An impossible echo wraps to a
    // huge value, which the limit below drops.
    const u32 rtt = static_cast<u32>(now / 1'000'000) - *held - *echo;
    if (rtt < kMaxRoundTripMs) {
      state.ping_samples.push_back(rtt);
      link.ping_ms = rtt;
    }
  }
  // Only grows, so a late datagram cannot make this copy resend inputs the peer has.
  if (*confirmed > link.has_ours_through) link.has_ours_through = *confirmed;
  if (!take_check_records(state, link, in, static_cast<u32>(*n), tick)) return;
  take_tick_records(state, link, in);
}

}  // namespace

void take_leave(NetplayState& state, int peer, std::span<const u8> bytes) {
  // A leave too short to hold a reason still counts as leaving.
  if (bytes.size() >= kLeaveBytes) state.peer_end_reason = bytes[8];
  state.peers[static_cast<std::size_t>(peer)].left = true;
  state.peer_left = true;
}

void receive_datagram(NetplayState& state, int peer, std::span<const u8> bytes, i64 tick, const DatagramSend& send) {
  if (peer < 0 || peer >= state.peer_count || peer >= static_cast<int>(kMaxPeers)) return;
  if (!datagram_header_ok(bytes)) return;
  state.last_heard = state.now();
  wire::Reader in(bytes, kHeaderBytes);
  switch (static_cast<DatagramKind>(bytes[4])) {
    case DatagramKind::hello:
      take_hello(state, peer, in, send);
      break;
    case DatagramKind::leave:
      take_leave(state, peer, bytes);
      break;
    case DatagramKind::tick_inputs:
      take_tick_inputs(state, peer, in, tick);
      break;
    default:
      break;
  }
}

}  // namespace talvok
