#include "kelprun/checksums.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace kelprun {
namespace {

std::span<const u8> bytes_of(const std::string& text) {
  return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

TEST(Checksums, PublishedValues) {
  struct Case {
    std::string text;
    u32 crc;
    u32 adler;
  } cases[] = {
      {"", 0x00000000, 0x00000001},
      {"a", 0xE8B7BE43, 0x00620062},
      {"123456789", 0xCBF43926, 0x091E01DE},
      {"IEND", 0xAE426082, 0x02D70121},
      {"Wikipedia", 0xADAAC02E, 0x11E60398},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(crc32(bytes_of(c.text)), c.crc) << c.text;
    EXPECT_EQ(adler32(bytes_of(c.text)), c.adler) << c.text;
  }
}

// Lengths around the eight-byte steps of the CRC and the 5552-byte runs of the Adler sums,
// bytes of 0xFF (the worst case for the sums) and random bytes, whole and split in two.
TEST(Checksums, AgreeWithZlibForEveryLengthAndSplit) {
  std::mt19937 random(12);
  for (const std::size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 5551u, 5552u, 5553u, 11104u, 65536u, 300001u}) {
    for (const bool ones : {true, false}) {
      std::vector<u8> data(length, 0xFF);
      if (!ones) {
        for (u8& b : data) b = static_cast<u8>(random());
      }
      const uLong zlib_crc = ::crc32(0, data.data(), static_cast<uInt>(data.size()));
      const uLong zlib_adler = ::adler32(1, data.data(), static_cast<uInt>(data.size()));
      EXPECT_EQ(crc32(data), zlib_crc) << length;
      EXPECT_EQ(adler32(data), zlib_adler) << length;
      const std::size_t cut = length / 3;
      const std::span<const u8> all(data);
      EXPECT_EQ(crc32(all.subspan(cut), crc32(all.first(cut))), zlib_crc) << length;
      EXPECT_EQ(adler32(all.subspan(cut), adler32(all.first(cut))), zlib_adler) << length;
    }
  }
}

// The published XXH64 values with seed 0, and a hash that sees every byte of a long range.
TEST(Checksums, StateHashIsXxh64WithSeedZero) {
  EXPECT_EQ(state_hash("", 0), 0xEF46DB3751D8E999ull);
  EXPECT_EQ(state_hash("abc", 3), 0x44BC2CF5AD770999ull);
  std::vector<u8> block(1 << 20, 0);
  const u64 zeros = state_hash(block.data(), block.size());
  block.back() = 1;
  EXPECT_NE(state_hash(block.data(), block.size()), zeros);
}

}  // namespace
}  // namespace kelprun
