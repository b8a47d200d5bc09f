#include <gtest/gtest.h>

#include <vector>

#include "talvok/mods/content_key_stream.h"
#include "talvok/mods/rgba_picture.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

// The key word by word as its definition reads: pairs as (second << 32 | first), an odd last
// pixel alone, then the finishing mix.
u64 key_by_words(const std::vector<u32>& p, int width, int height) {
  u64 h = (static_cast<u64>(static_cast<u32>(width)) << 32 | static_cast<u32>(height)) ^ 0x9E3779B97F4A7C15ULL;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const auto step = [&h](u64 w) {
    h ^= w;
    h *= 0x100000001B3ULL;
    h ^= h >> 29;
  };
  for (std::size_t i = 0; 2 * i + 2 <= n; ++i) step(static_cast<u64>(p[2 * i + 1]) << 32 | p[2 * i]);
  if (n % 2 == 1) step(p[n - 1]);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBULL;
  return h ^ (h >> 31);
}

std::vector<u32> ramp(std::size_t n) {
  std::vector<u32> pixels(n);
  for (std::size_t i = 0; i < n; ++i) pixels[i] = static_cast<u32>(0x9E3779B9u * (i + 1));
  return pixels;
}

TEST(ContentKey, EqualsItsWordByWordDefinition) {
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{16, 8}, Case{7, 5}, Case{256, 256}}) {
    const std::vector<u32> pixels = ramp(static_cast<std::size_t>(c.width * c.height));
    EXPECT_EQ(texture_content_key(pixels, c.width, c.height), key_by_words(pixels, c.width, c.height))
        << c.width << "x" << c.height;
  }
}

// Pieces of every length, odd ones splitting a pair, and more pixels than the area.
TEST(ContentKey, TakenInPiecesEqualsTheWhole) {
  struct Case {
    int width, height;
    std::vector<std::size_t> pieces;  // the last repeats until the pixels run out
  };
  const Case cases[] = {{1, 1, {1}},       {3, 3, {1}},         {7, 5, {3, 0, 5}}, {16, 8, {64}},
                        {16, 8, {7, 64}},  {256, 4, {1, 255}},  {5, 1, {2, 9}},    {0, 3, {4}}};
  for (const Case& c : cases) {
    const std::size_t area = static_cast<std::size_t>(c.width) * c.height;
    const std::vector<u32> pixels = ramp(area + 6);
    ContentKeyStream stream(c.width, c.height);
    std::size_t at = 0;
    for (std::size_t k = 0; at < pixels.size(); ++k) {
      const std::size_t n = std::min(c.pieces[std::min(k, c.pieces.size() - 1)], pixels.size() - at);
      stream.add(pixels.data() + at, n);
      at += n == 0 ? 0 : n;
      if (n == 0 && k >= c.pieces.size()) break;
    }
    EXPECT_EQ(stream.finish(), key_by_words(pixels, c.width, c.height)) << c.width << "x" << c.height;
  }
}

TEST(ContentKey, PinnedValuesUsersFilesNameTexturesBy) {
  // Users' textures.ini and picture names hold these keys: they must never change. (Worked out
  // apart from this code, by the definition's steps.)
  EXPECT_EQ(texture_content_key(std::vector<u32>{0xFF0000FFu}, 1, 1), 0xC2E34CA4301E5791ULL);
  EXPECT_EQ(texture_content_key(std::vector<u32>{0, 0, 0, 0}, 2, 2), 0x76C89181017EF89CULL);
  EXPECT_EQ(texture_content_key(std::vector<u32>{0x11223344u, 0x55667788u, 0x99AABBCCu}, 3, 1), 0x26D0F34DC6D85917ULL);
}

TEST(ContentKey, SizeAndEveryPixelCount) {
  const std::vector<u32> pixels = ramp(8);
  const u64 key = texture_content_key(pixels, 4, 2);
  EXPECT_NE(key, texture_content_key(pixels, 2, 4));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    std::vector<u32> changed = pixels;
    changed[i] ^= 0x01000000u;
    EXPECT_NE(texture_content_key(changed, 4, 2), key) << i;
  }
}

}  // namespace
}  // namespace talvok
