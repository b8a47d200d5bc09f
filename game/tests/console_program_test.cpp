// The debug console's records, recompiled and under qemu-mipsel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_console_program_program.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;

// Closes each group of console records in kExpected. A group opens with its entry count, then
// gives four words an entry: position, a number, text length and the text's first four bytes.
constexpr u32 M = 0xC0DE0000u;

// Packs x into the low half and y into the high half, so at(40, 20) is 0x00140028. A negative x or
// one above 0xFFFF would spill into y.
u32 at(int x, int y) { return static_cast<u32>(x) | static_cast<u32>(y) << 16; }
u32 chars(const char* text) {
  u32 word = 0;
  // The terminator is copied when it fits and the other bytes stay zero, so "AB" gives 0x00004241
  // on a little-endian host and "LLLL" fills the word.
  std::memcpy(&word, text, std::min<std::size_t>(4, std::strlen(text) + 1));
  return word;
}

// Word `n` of a text in a zeroed 32-byte buffer; TEXT_WORDS gives all eight.
u32 text_word(const char* text, std::size_t n) {
  char buffer[32] = {};
  // Stopping at 31 characters keeps the last byte zero; the vector's 29 characters leave word 7 as
  // ")" and three zeros.
  std::strncpy(buffer, text, sizeof buffer - 1);
  u32 word = 0;
  std::memcpy(&word, buffer + 4 * n, 4);
  return word;
}
#define TEXT_WORDS(t)                                                                \
  text_word(t, 0), text_word(t, 1), text_word(t, 2), text_word(t, 3), text_word(t, 4), \
      text_word(t, 5), text_word(t, 6), text_word(t, 7)

// clang-format off
const std::vector<u32> kExpected = {
    1,                                                   // the buffer from the top of the heap
    3, at(0, 0), 0, 2, chars("AB"), at(16, 0), 2, 2, chars("CD"), at(0, 8), 2, 2, chars("EF"), M,
    2, at(0, 0), 1, 3, chars("X#s"), at(8, 0), 1, 1, chars("Y"), M,
    4, at(0, 0), 3, 2, chars("GH"), at(16, 0), 0, 1, chars("I"), at(24, 0), 0, 1, chars("J"),
    at(32, 0), 5, 1, chars("K"), M,
    4, at(0, 0), 0, 127, chars("LLLL"), at(1592, 0), 0, 1, chars("a"),
    at(0, 8), 0, 1, chars("b"), at(0, 16), 0, 1, chars("c"), M,
    3, at(40, 20), 0, 4, chars("v=42"), at(100, 50), 0, 1, chars("c"), at(64, 20), 5, 1,
    chars("r"), M,
    1, TEXT_WORDS("(1.000000,-0.500000,2.250000)"),      // the vector print's one line
    0};                                                  // the buffer given back
// clang-format on

std::vector<u32> words(const std::vector<kelprun::u8>& bytes) {
  std::vector<u32> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  // Brings the output to the table's length: missing words become zero and extra ones are cut off.
  out.resize(kExpected.size());
  return out;
}

TEST(GameConsoleProgram, RecompiledRecordsMatch) {
  const auto run = test_support::run_recompiled(game_console_program_program(), {});
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  EXPECT_EQ(words(run.result), kExpected);
}

TEST(GameConsoleProgram, QemuRecordsMatch) {
  EXPECT_EQ(words(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_CONSOLE_PROGRAM_LINUX_ELF)),
            kExpected);
}

}  // namespace
