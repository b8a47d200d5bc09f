/*
 * Runs the text helpers over small tables of inputs and expected results, with the weight on the
 * edges: empty text, neighbours of the accepted ranges, and malformed bytes.
 */
#include "talvok/mods/mod_text.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(ModText, TrimLeavesInnerBlanksAndDropsSpacesTabsCrLf) {
  struct Case {
    const char* text;
    const char* trimmed;
  };
  // A vertical tab is no blank here, unlike for isspace, so "a\v" keeps it.
  for (const Case& c :
       {Case{"", ""}, Case{" \t\r\n", ""}, Case{"  a b \r\n", "a b"}, Case{"\ta\v", "a\v"}, Case{"x", "x"}}) {
    EXPECT_EQ(trim(c.text), c.trimmed) << '"' << c.text << '"';
  }
}

TEST(ModText, AsciiLowerChangesOnlyAsciiCapitals) {
  EXPECT_EQ(ascii_lower("ABC.PnG"), "abc.png");
  EXPECT_EQ(ascii_lower("\xC3\x89t\xC3\xA9"), "\xC3\x89t\xC3\xA9");  // UTF-8 bytes stay
  // "@" and "[" stand directly before "A" and after "Z" in ASCII, so a range one too wide would
  // change them.
  EXPECT_EQ(ascii_lower("[@Z]"), "[@z]");
}

TEST(ModText, Utf8PathRefusesMalformedText) {
  struct Case {
    const char* text;
    bool valid;
  };
  for (const Case& c : {Case{"pics/a.png", true}, Case{"\xE6\x96\x87.png", true}, Case{"\xF0\x9F\x98\x80", true},
                        Case{"\xFF.png", false}, Case{"\xC0\xAF", false},          // overlong "/"
                        Case{"\xED\xA0\x80", false},                               // a surrogate
                        Case{"\xF4\x90\x80\x80", false}, Case{"\xE6\x96", false},  // past U+10FFFF, cut short
                        Case{"\x80", false}}) {
    EXPECT_EQ(utf8_path(c.text).has_value(), c.valid) << c.text;
  }
  // The length is given because a plain literal would end at the NUL and test only "a".
  EXPECT_FALSE(utf8_path(std::string_view("a\0b", 3)).has_value());
  EXPECT_EQ(utf8_path("\xE6\x96\x87.png")->filename().string(), "\xE6\x96\x87.png");
}

TEST(ModText, KeysHaveExactlySixteenDigits) {
  EXPECT_EQ(format_key16(0), "0000000000000000");
  EXPECT_EQ(format_key16(0xABCDEF0123456789ULL), "ABCDEF0123456789");
  EXPECT_EQ(parse_key16("abcdef0123456789"), 0xABCDEF0123456789ULL);
  EXPECT_EQ(parse_key16("00000000000000Ff"), 0xFFULL);
  // Lengths 0, 15 and 17, then sixteen characters with a non-digit at the end or a blank in front:
  // keys are not trimmed here.
  for (const char* bad : {"", "123456789012345", "12345678901234567", "123456789012345g", " 23456789012345f"}) {
    EXPECT_FALSE(parse_key16(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace talvok
