/*
 * Writes PNG files into a temporary folder and judges them against bytes assembled here, by
 * walking their stored deflate blocks, and through the test support's own reader. be32 and chunk
 * build the expected container, with zlib computing the checksums. The later tests turn to
 * failure: a damaged file must not read back, and a refused or interrupted write must leave the
 * file already at that path as it was.
 */
#include "talvok/gpu/png_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

using kelprun::u8;
using test_support::read_file;
using test_support::TempDir;

// PNG lengths, CRCs and the Adler sum are big-endian: 4 becomes 00 00 00 04. The braced list
// builds the string from four characters, so zero bytes are kept.
std::string be32(kelprun::u32 v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The CRC covers the type and the data but not the length, so both are joined first. With empty
// data, as for IEND, the length is 0 and the CRC runs over the four type letters alone.
std::string chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  return be32(static_cast<kelprun::u32>(data.size())) + body +
         be32(static_cast<kelprun::u32>(::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

TEST(PngWriter, OnePixelFileByteForByte) {
  TempDir dir;
  const std::vector<u8> pixel = {0x12, 0x34, 0x56};
  ASSERT_TRUE(write_png_rgb(dir.path() / "one.png", pixel, 1, 1));

  // The leading 0 is the row's filter byte, meaning unfiltered. The explicit length is needed
  // because a plain C string would end at that byte.
  const std::string filtered("\x00\x12\x34\x56", 4);
  // Adler-32 starts from 1 and covers the filtered bytes alone, not the block header, while the
  // chunk's CRC covers the whole zlib stream.
  const std::string adler = be32(static_cast<kelprun::u32>(
      ::adler32(1, reinterpret_cast<const Bytef*>(filtered.data()), static_cast<uInt>(filtered.size()))));
  // One stored block: final flag 1, length 4, complement 0xFFFB.
  const std::string zlib = std::string("\x78\x01\x01\x04\x00\xFB\xFF", 7) + filtered + adler;
  // After width and height come bit depth 8 and colour type 2 (RGB), then zeros for compression,
  // filter and interlace.
  const std::string ihdr = be32(1) + be32(1) + std::string("\x08\x02\x00\x00\x00", 5);
  const std::string expected = std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", zlib) +
                               chunk("IEND", "");
  EXPECT_EQ(read_file(dir.path() / "one.png"), expected);
  // The end chunk is the 12 bytes every PNG ends with.
  EXPECT_EQ(expected.substr(expected.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
}

// Offset of the first stored block's header in a file: signature, IHDR chunk, IDAT length and
// type, zlib header.
constexpr std::size_t kFirstBlock = 8 + 25 + 8 + 2;

TEST(PngWriter, StoredBlocksHoldAtMost65535Bytes) {
  // The sizes lie around one block's limit. 28 x 771 gives 771 * 85 = 65535, one full block; 1 x
  // 16384 gives 65536, a full block and one of a single byte; 21845 x 2 gives 65535 + 65535 + 2,
  // with block ends that do not fall on row ends.
  struct Case {
    kelprun::i32 width, height;  // RGB: filtered row = 3 w + 1
    std::size_t filtered;
  } cases[] = {
      {21844, 1, 65533}, {1, 16383, 65532}, {28, 771, 65535}, {1, 16384, 65536}, {21845, 2, 131072},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::vector<u8> pixels(static_cast<std::size_t>(c.width) * c.height * 3, 0x5A);
    ASSERT_EQ(static_cast<std::size_t>(c.height) * (3 * c.width + 1), c.filtered);
    const auto path = dir.path() / "blocks.png";
    ASSERT_TRUE(write_png_rgb(path, pixels, c.width, c.height));
    const std::string file = read_file(path);
    std::size_t at = kFirstBlock;
    std::size_t seen = 0;
    while (true) {
      const bool last = file[at] == 1;
      // Block lengths are little-endian, unlike the chunk's. The cast to u8 keeps a byte above
      // 0x7F from being sign-extended into the higher bits.
      const std::size_t length = static_cast<u8>(file[at + 1]) | static_cast<std::size_t>(static_cast<u8>(file[at + 2])) << 8;
      const std::size_t complement = static_cast<u8>(file[at + 3]) | static_cast<std::size_t>(static_cast<u8>(file[at + 4])) << 8;
      EXPECT_EQ(length ^ complement, 0xFFFFu);
      EXPECT_EQ(length, std::min<std::size_t>(65535, c.filtered - seen)) << c.filtered;
      seen += length;
      at += 5 + length;
      if (last) break;
      // A block without the final flag must leave data to come, so a full last block carries the
      // flag itself. This also stops the walk from running past the end of the file when no flag
      // is set.
      ASSERT_LT(seen, c.filtered);
    }
    EXPECT_EQ(seen, c.filtered);
    const auto back = test_support::read_png(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, pixels);
  }
}

TEST(PngWriter, ManySizesReadBackExactly) {
  std::mt19937 random(5);
  TempDir dir;
  for (const int channels : {3, 4}) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {7, 1}, {1, 9}, {480, 272}, {257, 129}, {1440, 816}}) {
      std::vector<u8> pixels(static_cast<std::size_t>(w) * h * channels);
      for (u8& b : pixels) b = static_cast<u8>(random());
      const auto path = dir.path() / "size.png";
      ASSERT_TRUE(write_png(path, pixels, w, h, channels));
      std::string error;
      const auto back = test_support::read_png(path, &error);
      ASSERT_TRUE(back.has_value()) << w << "x" << h << ": " << error;
      EXPECT_EQ(back->width, w);
      EXPECT_EQ(back->height, h);
      EXPECT_EQ(back->bit_depth, 8);
      EXPECT_EQ(back->colour_type, channels == 3 ? 2 : 6);
      EXPECT_EQ(back->pixels, pixels) << w << "x" << h << "x" << channels;
    }
  }
}

TEST(PngWriter, ACorruptedByteFailsTheReadersChecks) {
  TempDir dir;
  const std::vector<u8> pixels(4 * 4 * 3, 0x80);
  const auto path = dir.path() / "bad.png";
  ASSERT_TRUE(write_png_rgb(path, pixels, 4, 4));
  std::string file = read_file(path);
  // The block header takes offsets 0 to 4 and the filter byte offset 5, so this is the fifth
  // colour byte of the first row. Lengths and framing stay valid, and only checksums can tell.
  file[kFirstBlock + 10] ^= 0x01;  // a pixel byte: the IDAT CRC no longer matches
  dir.write_file("bad.png", file);
  EXPECT_FALSE(test_support::read_png(path).has_value());
}

TEST(PngWriter, RefusalsWriteNothing) {
  // In the last case 65536 * 65536 * 4 is 2^34, which wraps to 0 in 32 bits, a size that 12 bytes
  // would seem to cover.
  struct Case {
    const char* what;
    std::size_t bytes;
    kelprun::i32 width, height;
    int channels;
  } cases[] = {
      {"pixels one byte short", 2 * 2 * 3 - 1, 2, 2, 3},
      {"RGBA size from RGB bytes", 2 * 2 * 3, 2, 2, 4},
      {"zero width", 12, 0, 2, 3},
      {"zero height", 12, 2, 0, 3},
      {"negative width", 12, -2, 2, 3},
      {"negative height", 12, 2, -2, 3},
      {"two channels", 12, 2, 2, 2},
      {"five channels", 100, 2, 2, 5},
      {"a size whose product overflows 32 bits", 12, 65536, 65536, 4},
  };
  TempDir dir;
  const auto path = dir.write_file("old.png", "old contents");
  for (const Case& c : cases) {
    const std::vector<u8> pixels(c.bytes, 0x11);
    EXPECT_FALSE(write_png(path, pixels, c.width, c.height, c.channels)) << c.what;
    EXPECT_EQ(read_file(path), "old contents") << c.what;
  }
  // Three bytes are right for one RGB pixel, so the missing folder is the reason for this refusal.
  EXPECT_FALSE(write_png_rgb(dir.path() / "no such folder" / "x.png", std::vector<u8>(3), 1, 1));
}

// A write that fails part way (here: the file-size limit) keeps the old file whole.
TEST(PngWriter, AFailedWriteKeepsTheOldFile) {
  TempDir dir;
  const auto path = dir.write_file("kept.png", "old contents");
  const std::vector<u8> pixels(256 * 256 * 4, 0x77);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. With it ignored, the write past the limit returns an
  // error that the writer can report.
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. The pixels alone
  // take 262144 bytes, far above 4096.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = write_png_rgba(path, pixels, 256, 256);
  // The limit holds for the whole process, so it is lifted before the checks, whose output may
  // itself go to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(read_file(path), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file is left";
}

}  // namespace
}  // namespace talvok
