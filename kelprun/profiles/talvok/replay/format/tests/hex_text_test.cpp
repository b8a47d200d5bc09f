/*
 * Checks that bytes and hex text convert both ways, and that a refused text leaves the output
 * alone.
 */
#include "talvok/replay_format/hex_text.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(HexText, WritesLowerCaseAndReadsEitherCase) {
  // The explicit length is needed: the literal starts with a zero byte, which would otherwise end
  // it.
  EXPECT_EQ(bytes_to_hex(std::string("\x00\xab\x7f\xff", 4)), "00ab7fff");
  std::string lower, upper;
  ASSERT_TRUE(hex_to_bytes("00ab7fff", lower));
  ASSERT_TRUE(hex_to_bytes("00AB7FFF", upper));
  EXPECT_EQ(lower, upper);
  EXPECT_EQ(lower, std::string("\x00\xab\x7f\xff", 4));
  std::string bytes = "kept";
  for (const char* bad : {"abc", "0g", " 0", "0x12"}) {
    EXPECT_FALSE(hex_to_bytes(bad, bytes)) << bad;
  }
  EXPECT_EQ(bytes, "kept");
  EXPECT_TRUE(hex_to_bytes("", bytes));
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace talvok
