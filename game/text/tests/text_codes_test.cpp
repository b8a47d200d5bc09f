// The text codes' decoders and conversions on fixed cases: the rules of each decoder, the
// output bounds, and texts that end inside a character.
#include <gtest/gtest.h>

#include "text_guest.h"

namespace text_test {
namespace {

TEST(SjisDecode, LeadsAndTrailsGiveTheirRowsCellsAndLengths) {
  struct Case {
    std::string bytes;
    u32 jis, consumed;
  };
  const Case cases[] = {
      {"\x82\xA0", 0x2422, 2},  // row 4, cell 2
      {"\x81\x40", 0x2121, 2},  {"\x81\x9E", 0x217E, 2},  {"\x81\x9F", 0x2221, 2},
      {"\x9F\xFC", 0x5E7E, 2},  {"\xE0\x40", 0x5F21, 2},  {"\xEF\xFC", 0x7E7E, 2},
      {"\x88\x80", 0x2F60, 2},  // trails 0x80-0x9E: d - 64
      // Plane 2 in pairs of rows: 0xF0 rows 1 and 8, 0xF4 rows 15 and 78, 0xFC rows 93 and 94.
      {"\xF0\x40", 0xA121, 2},  {"\xF0\x9F", 0xA821, 2},  {"\xF4\x40", 0xAF21, 2},
      {"\xF4\xFC", 0xEE7E, 2},  {"\xF5\x40", 0xEF21, 2},  {"\xFC\xFC", 0xFE7E, 2},
      // Single bytes are their own codes.
      {"A", 0x41, 1},  {"\xA0", 0xA0, 1},  {"\xB1", 0xB1, 1},  {"\xDF", 0xDF, 1},  {"\xFD", 0xFD, 1},
      {"\xFF", 0xFF, 1},
      // Bytes that lead nothing, and trails outside 0x40-0xFC (0x7F among them): the
      // replacement, one byte, so a terminator is never passed.
      {"\x80\x40", 0, 1},  {"\x81", 0, 1},  {"\x81\x3F", 0, 1},  {"\x81\x7F", 0, 1},
      {"\xE0\xFD", 0, 1},
  };
  TextGuest guest(false);
  for (const Case& c : cases) {
    const auto [jis, consumed] = guest.sjis_decode(c.bytes);
    EXPECT_EQ(jis, c.jis) << testing::PrintToString(c.bytes);
    EXPECT_EQ(consumed, c.consumed) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8Decode, SequencesEndAtTheFirstByteThatDoesNotContinueThem) {
  struct Case {
    std::string bytes;
    u32 code, consumed;
  };
  const Case cases[] = {
      {"a", 'a', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE3\x81\x82", 0x3042, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      // Lead bytes that start nothing: the replacement and one byte.
      {"\x80", 0, 1}, {"\xC1\x81", 0, 1}, {"\xF5\x80\x80\x80", 0, 1}, {"\xFF", 0, 1},
      // A sequence cut by the terminator or by another lead stops at that byte.
      {std::string("\xE3\x81\0zz", 5), 0, 2},
      {std::string("\xC3\0z", 3), 0, 1},
      {"\xE3\xE3\x81\x82", 0, 1},
      {"\xF0\x9F\x98" "a", 0, 3},
  };
  TextGuest guest(false);
  for (const Case& c : cases) {
    const auto [code, consumed] = guest.utf8_decode(c.bytes);
    EXPECT_EQ(code, c.code) << testing::PrintToString(c.bytes);
    EXPECT_EQ(consumed, c.consumed) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8Decode, ACutSequenceAtTheLastByteOfRamEndsWithoutAGuestError) {
  TextGuest guest(false);
  constexpr u32 kLastByte = 0x09FFFFFF;
  for (const std::string& cut : {std::string("\xE3\x81", 2), std::string("\xF0\x9F\x98", 3),
                                 std::string("\xC3", 1)}) {
    const u32 at = kLastByte - static_cast<u32>(cut.size());
    guest.poke(at, cut + std::string(1, '\0'));
    EXPECT_EQ(guest.utf8_decode_at(at), std::make_pair(0u, static_cast<u32>(cut.size())));
    EXPECT_EQ(guest.utf8_to_ucs2_at(at).result, 0u);
  }
}

TEST(JisValid, RowsAndCellsOfBothPlanes) {
  TextGuest guest(false);
  EXPECT_EQ(guest.jis_valid(0x2121), 1u);
  EXPECT_EQ(guest.jis_valid(0x7E7E), 1u);
  for (const u32 bad : {0x41u, 0xB1u, 0x2020u, 0x217Fu, 0x7F21u, 0x2100u}) {
    EXPECT_EQ(guest.jis_valid(bad), 0u) << std::hex << bad;
  }
  // Plane 2 defines the row bytes 33, 35-37, 40, 44-47 and 110-126.
  for (u32 row = 33; row <= 126; ++row) {
    const bool defined = row == 33 || (row >= 35 && row <= 37) || row == 40 ||
                         (row >= 44 && row <= 47) || row >= 110;
    EXPECT_EQ(guest.jis_valid(0x8000 | row << 8 | 0x21), defined ? 1u : 0u) << row;
  }
}

TEST(CodeUtf16ToUtf8, ACharacterIsWrittenOnlyWhenItAndTheTerminatorFit) {
  struct Case {
    std::vector<u16> text;
    u32 size;
    u32 count;
    std::string bytes;
  };
  const Case cases[] = {
      {{0x3042, 0x3044, 0}, 4, 1, "\xE3\x81\x82"},
      {{0x3042, 0x3044, 0}, 7, 2, "\xE3\x81\x82\xE3\x81\x84"},
      {{0x3042, 0}, 3, 0, ""},
      {{'a', 'b', 0}, 1, 0, ""},
      {{0xD83D, 0xDE00, 0}, 5, 1, "\xF0\x9F\x98\x80"},
      {{0xD83D, 0xDE00, 0}, 4, 0, ""},
      // An unpaired surrogate ends the text.
      {{'a', 0xD83D, 'b', 0}, 16, 1, "a"},
      {{'a', 0xDE00, 'b', 0}, 16, 1, "a"},
      {{0x7FF, 0x800, 0}, 16, 2, "\xDF\xBF\xE0\xA0\x80"},
  };
  TextGuest guest(false);
  for (const Case& c : cases) {
    const Converted out = guest.utf16_to_utf8(c.text, c.size);
    EXPECT_EQ(out.result, c.count) << c.size;
    EXPECT_EQ(out.bytes, c.bytes) << c.size;
    EXPECT_TRUE(out.terminated) << c.size;
    EXPECT_TRUE(out.within) << c.size;
  }
  // Size 0 writes nothing at all.
  const Converted none = guest.utf16_to_utf8({'a', 0}, 0);
  EXPECT_EQ(none.result, 0u);
  EXPECT_TRUE(none.within);
}

TEST(CodeSjisToUcs2, SingleBytesAndUndefinedRowsEndTheText) {
  TextGuest guest;
  EXPECT_EQ(guest.sjis_to_ucs2("A\x82\xA0").result, 0u);
  // U+3042 U+3044, then the ASCII letter ends it.
  EXPECT_EQ(guest.sjis_to_ucs2("\x82\xA0\x82\xA2" "A\x82\xA0").bytes, std::string("\x42\x30\x44\x30", 4));
  // Every plane 2 lead reaches a defined row (0xF1: rows 3 and 4).
  EXPECT_EQ(guest.sjis_to_ucs2("\xF1\x40").result, 2u);
}

TEST(CodeSjisTextToUcs2, SingleBytesPassAndAnUnmappedCodeOrTheLimitEndsTheText) {
  struct Case {
    const char* name;
    std::string text;
    u32 limit;
    std::string bytes;
  };
  const Case cases[] = {
      {"a letter before a kana", "A\x82\xA0", 512, std::string("\x41\x00\x42\x30", 4)},
      {"a half-width kana byte", "\xB1Z", 512, std::string("\xB1\x00\x5A\x00", 4)},
      {"0xFD leads nothing", "ab\xFD" "c", 512, std::string("a\0b\0", 4)},
      {"a lead without its trail", "a\x82", 512, std::string("a\0", 2)},
      {"the limit", "abc", 2, std::string("a\0b\0", 4)},
      {"empty", "", 512, ""},
  };
  TextGuest guest;
  for (const Case& c : cases) {
    const Converted out = guest.sjis_text_to_ucs2(c.text, c.limit);
    EXPECT_EQ(out.bytes, c.bytes) << c.name;
    EXPECT_EQ(out.result, c.bytes.size()) << c.name;
  }
}

TEST(CodeSjisToUtf8, TheTableDecidesAndAnUnmappedCharacterEndsTheText) {
  TextGuest guest;
  // Half-width katakana through the table's single-byte entries.
  EXPECT_EQ(guest.sjis_to_utf8("A\xB1", 16).bytes, "A\xEF\xBD\xB1");
  // 0xFD has no character.
  const Converted out = guest.sjis_to_utf8("A\xFD" "B", 16);
  EXPECT_EQ(out.result, 1u);
  EXPECT_EQ(out.bytes, "A");
  EXPECT_EQ(guest.jis_to_ucs(0xFD, 0x3000), 0x3000u);
  EXPECT_EQ(guest.jis_to_ucs(0x2422, 0x3000), 0x3042u);
}

TEST(CodeUtf8ToUcs2, ANulInsideASequenceEndsTheText) {
  TextGuest guest(false);
  EXPECT_EQ(guest.utf8_to_ucs2(std::string("\xE3\x81\0ab", 5)).result, 0u);
  EXPECT_EQ(guest.utf8_to_ucs2("a\xE3\x81\x82").bytes, std::string("a\0\x42\x30", 4));
  // A code point above U+FFFF ends it.
  EXPECT_EQ(guest.utf8_to_ucs2("a\xF0\x9F\x98\x80" "b").bytes, std::string("a\0", 2));
}

}  // namespace
}  // namespace text_test
