/*
 * Writes and reads the binary datagrams that carry a spectated game and their acknowledgements.
 * Builders open with the 12-byte header and append their fields in the order in which the matching
 * reader picks them up by fixed offset, so a field changed on one side has to change on the other
 * and in its size constant. Payload readers check length alone: read_spectate_header has to come
 * first to settle the magic, the version and the kind. A refused datagram leaves the output
 * untouched.
 */
#include "talvok/lobby_wire/spectate_datagram.h"

#include "talvok/lobby_wire/spectate_bytes.h"

namespace talvok {

using spectate_bytes::get;
using spectate_bytes::put;

namespace {

constexpr std::size_t CHUNK_FIELDS = 6;   // index, count, length
constexpr std::size_t TICKS_FIELDS = 11;  // first, count, final flag, final count
// 2 bytes for chunks, 4 for ticks, 1 for the complete flag, 2 for watchers.
constexpr std::size_t RELAY_ACK_FIELDS = 9;
constexpr std::size_t WATCHER_ACK_FIELDS = 6;

// Only the stream id and the game come from `to`; its kind is ignored in favour of the argument.
std::string started(SpectateKind kind, const SpectateHeader& to) {
  std::string out;
  spectate_header_datagram(out, kind, to.stream_id, to.game);
  return out;
}

}  // namespace

// Appends, so `bytes` has to be empty for the fields to land on the offsets the readers use.
void spectate_header_datagram(std::string& bytes, SpectateKind kind, kelprun::u32 stream_id, kelprun::u16 game) {
  bytes.append(SPECTATE_MAGIC);
  put(bytes, static_cast<kelprun::u8>(kind), 1);
  put(bytes, SPECTATE_VERSION, 1);
  put(bytes, stream_id, 4);
  put(bytes, game, 2);
}

bool read_spectate_header(std::string_view datagram, SpectateHeader& out) {
  if (datagram.size() < SPECTATE_HEADER_BYTES || datagram.substr(0, 4) != SPECTATE_MAGIC) return false;
  if (static_cast<kelprun::u8>(datagram[5]) != SPECTATE_VERSION) return false;
  out.kind = static_cast<SpectateKind>(static_cast<kelprun::u8>(datagram[4]));
  out.stream_id = static_cast<kelprun::u32>(get(datagram, 6, 4));
  out.game = static_cast<kelprun::u16>(get(datagram, 10, 2));
  return true;
}

bool read_chunk_payload(std::string_view datagram, ChunkPayload& out) {
  if (datagram.size() < SPECTATE_HEADER_BYTES + CHUNK_FIELDS) return false;
  const std::size_t length = get(datagram, 16, 2);
  // The subtraction cannot wrap because the size was checked first. With 6 bytes behind the fields
  // and a length of 4, the piece is 4 bytes and the surplus is ignored.
  if (datagram.size() - SPECTATE_HEADER_BYTES - CHUNK_FIELDS < length) return false;
  out.index = static_cast<kelprun::u16>(get(datagram, 12, 2));
  out.count = static_cast<kelprun::u16>(get(datagram, 14, 2));
  out.bytes = datagram.substr(SPECTATE_HEADER_BYTES + CHUNK_FIELDS, length);
  return true;
}

bool read_ticks_payload(std::string_view datagram, TicksPayload& out) {
  if (datagram.size() < SPECTATE_HEADER_BYTES + TICKS_FIELDS) return false;
  out.first = static_cast<kelprun::u32>(get(datagram, 12, 4));
  out.count = static_cast<kelprun::u16>(get(datagram, 16, 2));
  out.final = datagram[18] != 0;
  out.final_ticks = static_cast<kelprun::u32>(get(datagram, 19, 4));
  // Holds the encoded ticks and, when one was sent, the two-byte watcher count behind them; the
  // two are not separated here.
  out.rest = datagram.substr(SPECTATE_HEADER_BYTES + TICKS_FIELDS);
  return true;
}

bool read_relay_ack(std::string_view datagram, RelayAck& out) {
  if (datagram.size() < SPECTATE_HEADER_BYTES + RELAY_ACK_FIELDS) return false;
  out.chunks = static_cast<kelprun::u16>(get(datagram, 12, 2));
  out.ticks = static_cast<kelprun::u32>(get(datagram, 14, 4));
  out.complete = datagram[18] != 0;
  out.watchers = static_cast<kelprun::u16>(get(datagram, 19, 2));
  return true;
}

bool read_watcher_ack(std::string_view datagram, WatcherAck& out) {
  if (datagram.size() < SPECTATE_HEADER_BYTES + WATCHER_ACK_FIELDS) return false;
  out.chunks = static_cast<kelprun::u16>(get(datagram, 12, 2));
  out.ticks = static_cast<kelprun::u32>(get(datagram, 14, 4));
  return true;
}

std::string chunk_datagram(SpectateKind kind, const SpectateHeader& to, kelprun::u16 index, kelprun::u16 count,
                           std::string_view bytes) {
  std::string out = started(kind, to);
  put(out, index, 2);
  put(out, count, 2);
  // Two bytes hold at most 65535, so a longer piece would not read back whole.
  put(out, bytes.size(), 2);
  out.append(bytes);
  return out;
}

// The ticks come from `encoded_ticks`; head.rest is not written.
std::string ticks_datagram(SpectateKind kind, const SpectateHeader& to, const TicksPayload& head,
                           std::string_view encoded_ticks, int watchers) {
  std::string out = started(kind, to);
  put(out, head.first, 4);
  put(out, head.count, 2);
  put(out, head.final ? 1 : 0, 1);
  put(out, head.final_ticks, 4);
  out.append(encoded_ticks);
  // A negative number leaves the count out, while 0 is still written.
  if (watchers >= 0) put(out, static_cast<kelprun::u32>(watchers), 2);
  return out;
}

std::string relay_ack_datagram(const SpectateHeader& to, const RelayAck& ack) {
  std::string out = started(SpectateKind::relay_ack, to);
  put(out, ack.chunks, 2);
  put(out, ack.ticks, 4);
  put(out, ack.complete ? 1 : 0, 1);
  put(out, ack.watchers, 2);
  return out;
}

std::string watcher_ack_datagram(const SpectateHeader& to, const WatcherAck& ack) {
  std::string out = started(SpectateKind::watcher_ack, to);
  put(out, ack.chunks, 2);
  put(out, ack.ticks, 4);
  return out;
}

}  // namespace talvok
