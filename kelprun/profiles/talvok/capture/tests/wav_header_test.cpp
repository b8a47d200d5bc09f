/*
 * Checks the 44-byte WAV header, its fields and the limits of its sizes, and that rewriting it in
 * a file leaves the samples and the write position right.
 */
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "talvok/capture/wav_header.h"

namespace talvok {
namespace {

// Reads a little-endian word. The top byte is made unsigned first, since a byte of 0x80 or more
// shifted by 24 would not fit a signed int.
kelprun::u32 word_at(const std::array<kelprun::u8, 44>& h, std::size_t at) {
  return h[at] | h[at + 1] << 8 | h[at + 2] << 16 | static_cast<kelprun::u32>(h[at + 3]) << 24;
}

TEST(CaptureWavHeader, FixedFieldsAndSizesForFrameCounts) {
  struct Case {
    kelprun::u64 frames;
    kelprun::u32 riff;
    kelprun::u32 data;
  };
  // A frame is 4 bytes. 2^30 - 5 frames make 2^32 - 20 bytes (0xFFFFFFEC), which fits, but 36 more
  // does not.
  const Case cases[] = {
      {0, 36, 0},
      {735, 735 * 4 + 36, 735 * 4},
      {(1ull << 30) - 5, 0xFFFFFFFF, 0xFFFFFFEC},  // the riff size alone reaches the limit
      {1ull << 30, 0xFFFFFFFF, 0xFFFFFFFF},         // past it both stay at all ones, no wrap
      {~0ull, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    const auto h = capture_wav_header(c.frames);
    EXPECT_EQ(std::memcmp(h.data(), "RIFF", 4), 0);
    EXPECT_EQ(word_at(h, 4), c.riff) << c.frames;
    EXPECT_EQ(std::memcmp(h.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(word_at(h, 16), 16u);
    EXPECT_EQ(word_at(h, 20), 1u | 2u << 16);  // PCM, two channels
    EXPECT_EQ(word_at(h, 24), 44100u);
    // 44100 frames of 4 bytes each second.
    EXPECT_EQ(word_at(h, 28), 176400u);
    EXPECT_EQ(word_at(h, 32), 4u | 16u << 16);
    EXPECT_EQ(std::memcmp(h.data() + 36, "data", 4), 0);
    EXPECT_EQ(word_at(h, 40), c.data) << c.frames;
  }
}

TEST(CaptureWavHeader, RewritingKeepsTheSamplesAndEndsAtTheFileEnd) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(write_capture_wav_header(file, 0));
  const kelprun::i16 samples[4] = {1, -1, 2, -2};
  std::fwrite(samples, sizeof samples, 1, file);
  // Goes back over the placeholder header written for 0 frames; the position must then be the
  // file's end, 52, so that later writes append.
  ASSERT_TRUE(write_capture_wav_header(file, 2));
  EXPECT_EQ(std::ftell(file), 44 + 8);
  std::array<kelprun::u8, 52> bytes{};
  std::rewind(file);
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
  const auto expected = capture_wav_header(2);
  EXPECT_EQ(std::memcmp(bytes.data(), expected.data(), 44), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 44, samples, 8), 0);
  std::fclose(file);
}

}  // namespace
}  // namespace talvok
