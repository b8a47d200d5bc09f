#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

// The TNS1 datagrams of live spectating: a 12-byte header (magic, kind, version, stream id,
// game number) and the payload of its kind, every field little-endian.
namespace talvok {

inline constexpr std::string_view SPECTATE_MAGIC = "TNS1";
inline constexpr kelprun::u8 SPECTATE_VERSION = 1;
inline constexpr std::size_t SPECTATE_HEADER_BYTES = 12;
// Every reader of spectate datagrams receives into a buffer of this size.
inline constexpr std::size_t SPECTATE_DATAGRAM_CAPACITY = 2048;

enum class SpectateKind : kelprun::u8 {
  relay_chunk = 1,    // relay to server: a piece of the game's header text
  relay_ticks = 2,    // relay to server: encoded ticks
  relay_ack = 3,      // server to relay: what it holds
  watcher_ack = 4,    // watcher to server: what it holds
  watcher_chunk = 5,  // server to watcher, as kind 1
  watcher_ticks = 6,  // server to watcher, as kind 2 (then optionally the watcher count)
};

// A game's header text goes out in pieces of this size, the last one shorter.
inline constexpr std::size_t HEADER_CHUNK_BYTES = 1000;
// A ticks datagram carries at most this many ticks and tick bytes.
inline constexpr std::size_t TICKS_PER_DATAGRAM = 64;
inline constexpr std::size_t TICK_BYTES_PER_DATAGRAM = 1200;
// A relay's datagrams of new ticks leave at most this often.
inline constexpr kelprun::i64 NEW_TICKS_MS = 8;
// What a server's datagram can make a receiver keep: a larger chunk count is ignored, and
// ticks past the cap are dropped.
inline constexpr kelprun::u32 MAX_HEADER_CHUNKS = 1024;
inline constexpr kelprun::u32 MAX_GAME_TICKS = 1u << 20;

// One encoded tick: the flags byte (bits 0-3 the slots present, bit 7 check words follow),
// 28 bytes per present slot, then 20 bytes of check words.
inline constexpr kelprun::u8 TICK_CHECKS_FLAG = 0x80;
inline constexpr std::size_t SPECTATE_SLOTS = 4;
inline constexpr std::size_t SLOT_INPUT_BYTES = 28;
inline constexpr std::size_t CHECK_WORD_BYTES = 5 * 4;

struct SpectateHeader {
  SpectateKind kind = SpectateKind::relay_chunk;
  kelprun::u32 stream_id = 0;
  kelprun::u16 game = 0;
};

// Kinds 1 and 5.
struct ChunkPayload {
  kelprun::u16 index = 0;
  kelprun::u16 count = 0;
  std::string_view bytes;
};

// Kinds 2 and 6: the ticks stay encoded, `rest` is everything after the tick count's fields.
struct TicksPayload {
  kelprun::u32 first = 0;
  kelprun::u16 count = 0;
  bool final = false;
  kelprun::u32 final_ticks = 0;
  std::string_view rest;
};

// Kind 3.
struct RelayAck {
  kelprun::u16 chunks = 0;
  kelprun::u32 ticks = 0;
  bool complete = false;
  kelprun::u16 watchers = 0;
};

// Kind 4.
struct WatcherAck {
  kelprun::u16 chunks = 0;
  kelprun::u32 ticks = 0;
};

// Appends the 12-byte header.
void spectate_header_datagram(std::string& bytes, SpectateKind kind, kelprun::u32 stream_id, kelprun::u16 game);

// False for fewer than 12 bytes, another magic or another version; the kind is not checked.
bool read_spectate_header(std::string_view datagram, SpectateHeader& out);

// The readers of the payloads take the whole datagram; false when it is too short for its kind.
bool read_chunk_payload(std::string_view datagram, ChunkPayload& out);
bool read_ticks_payload(std::string_view datagram, TicksPayload& out);
bool read_relay_ack(std::string_view datagram, RelayAck& out);
bool read_watcher_ack(std::string_view datagram, WatcherAck& out);

// Whole datagrams of each kind.
std::string chunk_datagram(SpectateKind kind, const SpectateHeader& to, kelprun::u16 index, kelprun::u16 count,
                           std::string_view bytes);
// A watcher count of -1 is left out (kind 2 never carries one).
std::string ticks_datagram(SpectateKind kind, const SpectateHeader& to, const TicksPayload& head,
                           std::string_view encoded_ticks, int watchers = -1);
std::string relay_ack_datagram(const SpectateHeader& to, const RelayAck& ack);
std::string watcher_ack_datagram(const SpectateHeader& to, const WatcherAck& ack);

// The length of an encoded tick with these flags (bits 4-6 do not count).
std::size_t encoded_tick_length(kelprun::u8 flags);

// Appends encoded ticks from `first` while fewer than 64 are taken and the bytes stay within
// 1200; the number taken.
kelprun::u32 take_tick_batch(const std::vector<std::string>& encoded_ticks, kelprun::u32 first, std::string& out);
// The batch from `first` (as take_tick_batch) into `out`, and the head of its ticks datagram:
// final when the game is over and the batch reaches its last tick, with the game's final tick
// count once it is over.
TicksPayload tick_batch(const std::vector<std::string>& encoded_ticks, kelprun::u32 first, bool over,
                        kelprun::u32 final_ticks, std::string& out);

// A match id read as a hexadecimal number (saturating, then cut to 32 bits).
kelprun::u32 stream_id_of(std::string_view match_id);

}  // namespace talvok
