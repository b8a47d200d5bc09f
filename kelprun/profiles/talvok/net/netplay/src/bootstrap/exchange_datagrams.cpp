/*
 * Builds the datagrams of the battle-start exchange and takes the ones that come in.
 * bootstrap_receive empties the line and hands each datagram to bootstrap_take, which checks the
 * sender and the header, then stores the content by kind and by this copy's role. The handlers
 * answer nothing themselves: they fill buffers and raise flags in NetplayState, and the waiting
 * loops of the exchange watch those flags. A flag rises only for a whole part, so a short or lost
 * datagram is made good by the next resend.
 */
#include <algorithm>

#include "talvok/netplay/bootstrap.h"
#include "talvok/netplay/datagrams.h"
#include "wire/byte_order.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

void append(std::vector<u8>& out, std::span<const u8> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// With six chunks, index 4 gives 5 < 6 and the full length; index 5 gives 6 < 6, which is false,
// and the last chunk's own length.
std::size_t chunk_length(std::size_t index) { return index + 1 < kSetupChunks ? kChunkBytes : kLastChunkBytes; }

// Byte 8 is the part number. Part 0 holds the entries from byte 9; part 1 holds four bytes of side
// flags at 9 and the set-up from 13.
void take_joiner_picks(NetplayState& state, std::span<const u8> bytes) {
  if (bytes.size() < 9) return;
  if (bytes[8] == 0 && bytes.size() >= kPicksPart0Bytes) {
    std::copy_n(bytes.begin() + 9, state.joiner_picks.size(), state.joiner_picks.begin());
    state.picks_flags[0] = true;
  }
  if (bytes[8] != 1) return;
  wire::Reader in(bytes, 9);
  if (const auto side = in.u32()) state.joiner_side_flags = *side;
  // The set-up records count only with the whole part.
  if (bytes.size() < kPicksPart1Bytes) return;
  std::copy_n(bytes.begin() + 13, state.joiner_setup.size(), state.joiner_setup.begin());
  state.picks_flags[1] = true;
}

void take_setup_chunk(NetplayState& state, std::span<const u8> bytes) {
  wire::Reader in(bytes, 8);
  const auto index = in.take(1);
  const auto length = in.take(2);
  if (!index || !length || *index >= kSetupChunks) return;
  // A chunk counts only at its own length, so six of them fill the whole image.
  if (*length != chunk_length(*index) || bytes.size() < 11 + *length) return;
  // The place follows from the index alone, so chunks may come in any order or more than once.
  std::copy_n(bytes.begin() + 11, *length, state.setup_image.begin() + static_cast<std::ptrdiff_t>(*index * kChunkBytes));
  state.chunk_flags[*index] = true;
}

void take_royale_picks(NetplayState& state, int peer, std::span<const u8> bytes) {
  PeerLink& link = state.peers[static_cast<std::size_t>(peer)];
  // The slot named in the datagram must fit the link it came on: peer 1 has to say slot 2. The
  // size is tested first, so byte 8 exists when it is read.
  if (bytes.size() < 9 + kPlayerEntryBytes || bytes[8] != peer + 1) return;
  std::copy_n(bytes.begin() + 9, link.picks.size(), link.picks.begin());
  if (bytes.size() < kRoyalePicksBytes) return;
  std::copy_n(bytes.begin() + 9 + kPlayerEntryBytes, link.picks_setup.size(), link.picks_setup.begin());
  // One datagram holds both halves, so both flags rise together.
  link.picks_received = {true, true};
}

}  // namespace

std::vector<u8> joiner_picks_datagram(const NetplayState& state, int part) {
  std::vector<u8> out;
  put_datagram_header(out, DatagramKind::joiner_picks);
  wire::put_u8(out, static_cast<u32>(part));
  if (part == 0) {
    append(out, state.joiner_picks);
  } else {
    wire::put_u32(out, state.joiner_side_flags);
    append(out, state.joiner_setup);
  }
  return out;
}

std::vector<u8> setup_chunk_datagram(const NetplayState& state, std::size_t index) {
  const std::size_t length = chunk_length(index);
  std::vector<u8> out;
  put_datagram_header(out, DatagramKind::setup_chunk);
  wire::put_u8(out, static_cast<u32>(index));
  wire::put_u16(out, static_cast<u32>(length));
  append(out, std::span<const u8>(state.setup_image).subspan(index * kChunkBytes, length));
  return out;
}

std::vector<u8> setup_acknowledged_datagram() {
  std::vector<u8> out;
  put_datagram_header(out, DatagramKind::setup_acknowledged);
  return out;
}

std::vector<u8> royale_picks_datagram(u8 slot, std::span<const u8> entry, std::span<const u8> setup) {
  std::vector<u8> out;
  put_datagram_header(out, DatagramKind::royale_picks);
  wire::put_u8(out, slot);
  append(out, entry);
  append(out, setup);
  return out;
}

void bootstrap_take(NetplayState& state, int peer, std::span<const u8> bytes) {
  // Slot -1, a sender that is none of the peers, stops here before it can index `peers`.
  if (peer < 0 || peer >= state.peer_count || peer >= static_cast<int>(kMaxPeers)) return;
  if (!datagram_header_ok(bytes)) return;
  state.last_heard = state.now();
  const bool royale_host = state.royale && state.is_host;
  const bool pair_host = !state.royale && state.is_host;
  switch (static_cast<DatagramKind>(bytes[4])) {
    // A joiner says hello from its battle's first tick, after it has taken the image, so a hello
    // can stand in for lost acknowledgements.
    case DatagramKind::hello:
    case DatagramKind::setup_acknowledged:
      if (royale_host) state.peers[static_cast<std::size_t>(peer)].setup_taken = true;
      if (pair_host) state.joiner_acknowledged = true;
      break;
    case DatagramKind::leave:
      take_leave(state, peer, bytes);
      break;
    case DatagramKind::lobby_hello:
      state.peer_go = true;
      break;
    case DatagramKind::joiner_picks:
      if (pair_host) take_joiner_picks(state, bytes);
      break;
    case DatagramKind::setup_chunk:
      // The host ignores chunks, so its own image cannot be overwritten while it is being sent.
      if (!state.is_host) take_setup_chunk(state, bytes);
      break;
    case DatagramKind::royale_picks:
      if (royale_host && bytes.size() > kHeaderBytes) take_royale_picks(state, peer, bytes);
      break;
    default:
      break;
  }
}

void bootstrap_receive(NetplayState& state, PeerLine& line) {
  std::array<u8, kDatagramBuffer> buffer{};
  int slot = -1;
  // Only a negative result ends the loop; an empty datagram gives 0 and the reading goes on.
  for (int got; (got = line.pop(buffer.data(), buffer.size(), slot)) >= 0;) {
    // With one peer every datagram the line lets through is that peer's.
    const int peer = state.peer_count == 1 ? 0 : slot;
    bootstrap_take(state, peer, {buffer.data(), static_cast<std::size_t>(got)});
  }
}

}  // namespace talvok
