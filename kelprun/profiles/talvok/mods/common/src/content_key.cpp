/*
 * Hashes a picture's pixels in pairs into a 64-bit key seeded with its width and height. A pixel
 * left unpaired at the end of one piece is held for the next, so the key does not depend on how
 * the pixels are split. The one-call function runs the same stream over a single piece, which
 * keeps both keys equal.
 */
#include <algorithm>
#include <cstring>

#include "talvok/mods/content_key_stream.h"
#include "talvok/mods/rgba_picture.h"

namespace talvok {

namespace {

using kelprun::u32;
using kelprun::u64;

constexpr u64 kPrime = 0x100000001B3ULL;

u64 mix(u64 h, u64 word) {
  h ^= word;
  h *= kPrime;
  return h ^ (h >> 29);
}

}  // namespace

ContentKeyStream::ContentKeyStream(kelprun::i32 width, kelprun::i32 height)
    : h_((static_cast<u64>(static_cast<u32>(width)) << 32 | static_cast<u32>(height)) ^ 0x9E3779B97F4A7C15ULL),
      left_(width > 0 && height > 0 ? static_cast<std::size_t>(static_cast<u64>(width) * static_cast<u64>(height)) : 0) {}

void ContentKeyStream::add(const u32* p, std::size_t count) {
  // Surplus pixels are dropped here. A width or height of zero or less leaves nothing to take, so
  // the key then rests on the size alone.
  count = std::min(count, left_);
  left_ -= count;
  if (count == 0) return;
  u64 h = h_;
  std::size_t i = 0;
  if (holding_) {
    h = mix(h, static_cast<u64>(p[0]) << 32 | held_);
    holding_ = false;
    i = 1;
  }
  // Eight bytes at a time: on this little-endian host the pair's word is p[2i+1] << 32 | p[2i].
  for (; i + 2 <= count; i += 2) {
    u64 word;
    std::memcpy(&word, p + i, sizeof word);
    h = mix(h, word);
  }
  // Pieces of 3 and 1 pixels mix p0 with p1, hold p2, then pair it with p3, just as one piece of 4
  // does.
  if (i < count) {
    holding_ = true;
    held_ = p[i];
  }
  h_ = h;
}

u64 ContentKeyStream::finish() {
  u64 h = h_;
  // An odd last pixel is mixed in with a zero upper half.
  if (holding_) h = mix(h, held_);
  holding_ = false;
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBULL;
  return h ^ (h >> 31);
}

kelprun::u64 texture_content_key(std::span<const kelprun::u32> pixels, kelprun::i32 width, kelprun::i32 height) {
  ContentKeyStream key(width, height);
  key.add(pixels.data(), pixels.size());
  return key.finish();
}

}  // namespace talvok
