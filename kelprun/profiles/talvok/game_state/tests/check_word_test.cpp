// The fighter check word against zlib's crc32 of the eight words laid out little-endian, in
// the order x, y, z, facing, action, +3340, +3268, action flags.
#include "talvok/game_state/check_word.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <bit>

#include "kelprun/guest_memory.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kFighter = 0x09000000;
constexpr std::array<u32, 8> kOffsets = {1280, 1284, 1288, 1328, 1512, 3340, 3268, 532};

u32 zlib_word(const std::array<u32, 8>& words) {
  std::array<unsigned char, 32> bytes{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<unsigned char>(words[i] >> (8 * b));
  }
  return static_cast<u32>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), bytes.size()));
}

TEST(CheckWord, EightZeroWordsGiveTheCrcOfThirtyTwoZeroBytes) {
  kelprun::GuestMemory memory{0x2000000};
  EXPECT_EQ(fighter_check_word(memory, kFighter), 0x190A55ADu);
}

TEST(CheckWord, MatchesZlibOverTheEightWordsInTheirOrder) {
  const std::array<std::array<u32, 8>, 4> objects = {{
      {std::bit_cast<u32>(1.5f), std::bit_cast<u32>(0.0f), std::bit_cast<u32>(-3.25f), 0x4000, 22, 100, 0, 0},
      {std::bit_cast<u32>(-120.0f), std::bit_cast<u32>(2.0f), std::bit_cast<u32>(7.0f), 0x1C000, 144, 7, 2, 0x20000},
      {1, 2, 3, 4, 5, 6, 7, 8},  // each word at its own place: a swap of two changes the word
      {0xFFFFFFFF, 0x80000000, 0x7F800000, 0xFFFF0000, 4326, 0x12345678, 4, 0x8100000},
  }};
  for (const auto& words : objects) {
    kelprun::GuestMemory memory{0x2000000};
    for (std::size_t i = 0; i < words.size(); ++i) memory.store32(kFighter + kOffsets[i], words[i]);
    memory.store32(kFighter + 1292, 0xDEADBEEF);  // a word the check leaves out
    EXPECT_EQ(fighter_check_word(memory, kFighter), zlib_word(words)) << words[4];
  }
}

TEST(CheckWord, WordsOutsideMemoryCountAsZero) {
  kelprun::GuestMemory memory{0x2000000};
  constexpr u32 kNearTheEnd = 0x0A000000 - 2000;  // +1280 and on lie past the end
  memory.store32(kNearTheEnd + 532, 0x20000);
  EXPECT_EQ(fighter_check_word(memory, kNearTheEnd), zlib_word({0, 0, 0, 0, 0, 0, 0, 0x20000}));
}

}  // namespace
}  // namespace talvok
