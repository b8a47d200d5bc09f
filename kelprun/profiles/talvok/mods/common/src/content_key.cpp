#include <algorithm>
#include <cstring>

#include "talvok/mods/rgba_picture.h"

namespace talvok {

namespace {

using kelprun::u64;

constexpr u64 kPrime = 0x100000001B3ULL;

u64 mix(u64 h, u64 word) {
  h ^= word;
  h *= kPrime;
  return h ^ (h >> 29);
}

}  // namespace

kelprun::u64 texture_content_key(std::span<const kelprun::u32> pixels, kelprun::i32 width, kelprun::i32 height) {
  u64 h = (static_cast<u64>(static_cast<kelprun::u32>(width)) << 32 | static_cast<kelprun::u32>(height)) ^
          0x9E3779B97F4A7C15ULL;
  const u64 area = width > 0 && height > 0 ? static_cast<u64>(width) * static_cast<u64>(height) : 0;
  const std::size_t n = static_cast<std::size_t>(std::min<u64>(area, pixels.size()));
  // Eight bytes at a time: on this little-endian host the pair's word is p[2i+1] << 32 | p[2i].
  const kelprun::u32* p = pixels.data();
  std::size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    u64 word;
    std::memcpy(&word, p + i, sizeof word);
    h = mix(h, word);
  }
  if (i < n) h = mix(h, p[i]);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBULL;
  return h ^ (h >> 31);
}

}  // namespace talvok
