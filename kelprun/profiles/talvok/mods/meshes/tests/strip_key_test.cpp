#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "talvok/mesh_pack/strip_key.h"

namespace talvok {
namespace {

using kelprun::u64;
using kelprun::u8;

constexpr u64 kPrime = 0x100000001B3ull;

u64 mix(u64 h, u64 value) {
  h = (h ^ value) * kPrime;
  return h ^ (h >> 29);
}

u64 finish(u64 h) {
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

// Worked by hand from the key's steps for small inputs.
TEST(StripKey, FollowsItsStepsForWordsTailsAndIndexLists) {
  const u8 eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const u64 word = 0x0807060504030201ull;
  const u64 seed = u64{0x03000123} ^ 0x9E3779B97F4A7C15ull;
  // Exactly 8 vertex bytes: one word, no tail byte; no index list: no index count.
  EXPECT_EQ(strip_hash(0x03000123, eight, 8, nullptr, 0), finish(mix(seed, word) ^ 8));
  // Seven bytes are all tail.
  u64 tail = seed;
  for (int i = 0; i < 7; ++i) tail = mix(tail, eight[i]);
  EXPECT_EQ(strip_hash(0x03000123, eight, 7, nullptr, 0), finish(tail ^ 7));
  // Two index bytes absorbed after the vertices, then their count.
  const u8 index[2] = {9, 10};
  EXPECT_EQ(strip_hash(0x03000123, eight, 8, index, 2), finish(mix(mix(mix(seed, word) ^ 8, 9), 10) ^ 2));
  // A null index pointer ignores the count it comes with.
  EXPECT_EQ(strip_key(0x03000123, eight, 8, nullptr, 99), strip_hash(0x03000123, eight, 8, nullptr, 0));
  // The format word takes part.
  EXPECT_NE(strip_hash(0x04000123, eight, 8, nullptr, 0), strip_hash(0x03000123, eight, 8, nullptr, 0));
}

// The cache is the thread's own: each case runs on a fresh thread, with an empty cache.
void on_fresh_thread(const std::function<void()>& body) { std::thread(body).join(); }

TEST(StripKey, CacheAnswersEqualBytesAtTwoAddressesAndNoticesChangesInPlace) {
  on_fresh_thread([] {
  std::vector<u8> a(96), b(96);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = b[i] = static_cast<u8>(i * 7);
  const u64 expected = strip_hash(0x03000000, a.data(), a.size(), nullptr, 0);
  const std::size_t before = strip_key_cache_entries();
  ASSERT_EQ(before, 0u);
  EXPECT_EQ(strip_key(0x03000000, a.data(), a.size(), nullptr, 0), expected);
  EXPECT_EQ(strip_key(0x03000000, b.data(), b.size(), nullptr, 0), expected);
  EXPECT_EQ(strip_key(0x03000000, a.data(), a.size(), nullptr, 0), expected);
  EXPECT_EQ(strip_key_cache_entries(), before + 2);
  a[50] ^= 0xFF;
  const u64 changed = strip_key(0x03000000, a.data(), a.size(), nullptr, 0);
  EXPECT_EQ(changed, strip_hash(0x03000000, a.data(), a.size(), nullptr, 0));
  EXPECT_NE(changed, expected);
  EXPECT_EQ(strip_key_cache_entries(), before + 2);
  });
}

TEST(StripKey, CacheHoldsAtMost64MiBAThread) {
  on_fresh_thread([] {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  std::vector<u8> data(kMiB + 80);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<u8>(i);
  // Strips of 1 MiB at 65 addresses: the 65th empties the cache first.
  for (std::size_t k = 0; k < 65; ++k) {
    const u64 key = strip_key(0x03000000, data.data() + k, kMiB, nullptr, 0);
    EXPECT_EQ(key, strip_hash(0x03000000, data.data() + k, kMiB, nullptr, 0));
    EXPECT_LE(strip_key_cache_bytes(), kStripKeyCacheLimit);
  }
  EXPECT_EQ(strip_key_cache_entries(), 1u);
  EXPECT_EQ(strip_key_cache_bytes(), kMiB);
  });
}

}  // namespace
}  // namespace talvok
