#include "talvok/disc/pack_lz.h"

#include <gtest/gtest.h>

#include <string>

namespace talvok {
namespace {

std::vector<u8> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PackLz, GoldenStreams) {
  EXPECT_EQ(pack_lz(std::vector<u8>(300, 0x07)),
            (std::vector<u8>{0xAA, 0x07, 0xFF, 0xF8, 0xFF, 0xFF, 0xF8, 0x2A, 0x00, 0x00, 0x00}));
  EXPECT_EQ(pack_lz({}), (std::vector<u8>{0x40, 0, 0, 0}));
  std::vector<u8> out;
  ASSERT_TRUE(unpack_lz(std::vector<u8>{0xEA, 0x61, 0x62, 0x63, 0xFF, 0xEF, 0, 0, 0}, 12, out));
  EXPECT_EQ(out, bytes_of("abcabcabcabc"));
}

TEST(UnpackLz, StreamsDecodeOrFailByTheirRules) {
  struct Case {
    std::vector<u8> stored;
    u64 size;
    bool ok;
    std::string out;
  } cases[] = {
      {{0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, 8, true, "abcdefgh"},
      {{0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, 9, false, ""},  // the input ends
      // A literal, then a short copy of 2 from one byte back.
      {{0x80, 'z', 0xFF}, 3, true, "zzz"},
      // A long copy with a count byte of 255: 256 bytes.
      {{0xA0, 'q', 0xFF, 0xF8, 0xFF}, 257, true, std::string(257, 'q')},
      // A copy past the wanted size is cut.
      {{0xA0, 'q', 0xFF, 0xF8, 0xFF}, 10, true, std::string(10, 'q')},
      // The end token before the output is complete.
      {{0x40, 0, 0, 0}, 1, false, ""},
      {{0x40, 0, 0, 0}, 0, true, ""},
      // A copy reaching before the output's start.
      {{0x00, 0xFF}, 2, false, ""},
  };
  for (const Case& c : cases) {
    std::vector<u8> out;
    EXPECT_EQ(unpack_lz(c.stored, c.size, out), c.ok) << c.size;
    if (c.ok) {
      EXPECT_EQ(std::string(out.begin(), out.end()), c.out) << c.size;
    }
  }
}

TEST(PackLz, RoundTripsTextPicturesAndNoise) {
  std::vector<std::vector<u8>> inputs;
  std::string script;
  for (int i = 0; i < 3000; ++i) script += "SET_VAR " + std::to_string(i % 97) + " = CALL(x" + std::to_string(i % 13) + ");\n";
  inputs.push_back(bytes_of(script));
  std::vector<u8> picture(128 * 128);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<u8>((i / 128 + i % 128) / 9);
  inputs.push_back(picture);
  std::vector<u8> noise(20000);
  kelprun::u32 x = 12345;
  for (u8& b : noise) b = static_cast<u8>((x = x * 1103515245 + 12345) >> 24);
  inputs.push_back(noise);
  inputs.push_back({1});
  inputs.push_back({1, 2});
  for (const auto& input : inputs) {
    const std::vector<u8> stored = pack_lz(input);
    std::vector<u8> out;
    ASSERT_TRUE(unpack_lz(stored, input.size(), out)) << input.size();
    EXPECT_EQ(out, input) << input.size();
  }
  EXPECT_LT(pack_lz(inputs[0]).size(), inputs[0].size() / 4);
}

}  // namespace
}  // namespace talvok
