/*
 * Turns a ghost recording into bytes and back, and fits its words to the tick rate of the battle.
 * The layout is the magic, then rate, word count and start distance as 32-bit values, then the
 * words. The encoder writes what it is given; the decoder does the checking.
 */
#include "ghosts/ghost_codec.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace talvok {

using kelprun::u32;
using kelprun::u8;

namespace {

constexpr char kMagic[8] = {'T', 'K', 'G', 'H', 'O', 'S', 'T', '1'};

void put_word(std::string& out, u32 word) {
  // Low byte first whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

// Does no bounds check; the caller must have made sure that four bytes follow.
u32 get_word(std::span<const u8> bytes, std::size_t at) {
  return static_cast<u32>(bytes[at]) | static_cast<u32>(bytes[at + 1]) << 8 | static_cast<u32>(bytes[at + 2]) << 16 |
         static_cast<u32>(bytes[at + 3]) << 24;
}

}  // namespace

std::string encode_ghost(kelprun::i32 rate, float start_distance, std::span<const u32> words) {
  std::string out(kMagic, sizeof kMagic);
  out.reserve(kGhostHeaderBytes + 4 * words.size());
  put_word(out, static_cast<u32>(rate));
  put_word(out, static_cast<u32>(words.size()));
  put_word(out, std::bit_cast<u32>(start_distance));
  for (const u32 word : words) put_word(out, word);
  return out;
}

std::optional<GhostFile> decode_ghost(std::span<const u8> bytes) {
  if (bytes.size() < kGhostHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  const u32 count = get_word(bytes, 12);
  // The header's length was checked above, so the subtraction can't wrap. Bytes after the last
  // word are accepted and ignored.
  if (count < 1 || count > kMostGhostWords || bytes.size() - kGhostHeaderBytes < 4u * count) return std::nullopt;
  GhostFile ghost;
  // Any rate other than 60 is read as 30.
  ghost.rate = get_word(bytes, 8) == 60 ? 60 : 30;
  const float distance = std::bit_cast<float>(get_word(bytes, 16));
  ghost.start_distance = std::isfinite(distance) ? distance : 0.0f;
  ghost.words.resize(count);
  for (u32 i = 0; i < count; ++i) ghost.words[i] = get_word(bytes, kGhostHeaderBytes + 4 * i);
  return ghost;
}

void append_ghost_words(std::deque<u32>& queue, kelprun::i32 rate, std::span<const u32> words, kelprun::i32 scale) {
  if (rate == 30 * scale) {
    queue.insert(queue.end(), words.begin(), words.end());
  } else if (rate == 30 && scale == 2) {
    // From 30 to 60 ticks each word is held for two: A B becomes A A B B.
    for (const u32 word : words) queue.insert(queue.end(), 2, word);
  } else {
    // From 60 to 30 ticks each pair is merged with OR, so a press that lasted one tick is not
    // lost: A B C becomes A|B, C.
    for (std::size_t i = 0; i < words.size(); i += 2)
      queue.push_back(i + 1 < words.size() ? words[i] | words[i + 1] : words[i]);
  }
}

}  // namespace talvok
