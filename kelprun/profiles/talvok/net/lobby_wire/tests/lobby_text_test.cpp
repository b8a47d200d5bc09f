#include "talvok/lobby_wire/lobby_text.h"

#include <gtest/gtest.h>

#include <string>

namespace talvok {
namespace {

std::string repeat(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

TEST(CleanText, DropsControlBytesAndCutsWholeCharacters) {
  const std::string two = "\xc3\xa9";       // a two-byte character
  const std::string three = "\xe3\x81\x82";  // a three-byte character
  struct Case {
    std::string text;
    std::size_t limit;
    std::string expected;
  };
  const Case cases[] = {
      {"a\tb\x7f" "c\n", 96, "abc"},
      {std::string(100, 'x'), 96, std::string(96, 'x')},
      {repeat(two, 40), 96, repeat(two, 40)},
      {"a" + repeat(three, 32), 96, "a" + repeat(three, 31)},
      {repeat(two, 48) + "x", 96, repeat(two, 47)},
      // Cuts at 94..97 bytes over two-byte characters (100 bytes in all).
      {repeat(two, 50), 94, repeat(two, 46)},
      {repeat(two, 50), 95, repeat(two, 47)},
      {repeat(two, 50), 96, repeat(two, 47)},
      {repeat(two, 50), 97, repeat(two, 48)},
      // ... and over three-byte characters (102 bytes in all).
      {repeat(three, 34), 94, repeat(three, 31)},
      {repeat(three, 34), 95, repeat(three, 31)},
      {repeat(three, 34), 96, repeat(three, 31)},
      {repeat(three, 34), 97, repeat(three, 32)},
      // A text within its limit is left as it is, even when it ends broken.
      {"ab\xc3", 96, "ab\xc3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clean_text(c.text, c.limit), c.expected) << c.text.size() << " bytes, limit " << c.limit;
  }
}

TEST(Utf8PopBack, RemovesOneWholeCharacter) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {{"", ""}, {"ab", "a"}, {"a\xc3\xa9", "a"}, {"\xe3\x81\x82", ""}, {"\x81\x82", ""}};
  for (const Case& c : cases) {
    std::string text = c.text;
    utf8_pop_back(text);
    EXPECT_EQ(text, c.expected);
  }
}

// Only whole, valid characters count: the keyboard adds nothing else to a card.
TEST(LobbyText, Utf8CharLengthAcceptsWholeCharactersOnly) {
  struct Case {
    std::string text;
    std::size_t expected;
  };
  const Case cases[] = {
      {"a", 1},
      {"\xC3\xA9", 2},              // é
      {"\xE2\x82\xAC", 3},          // €
      {"\xF0\x9F\x98\x80", 4},      // an emoji
      {"\xC3", 0},                  // cut after its lead
      {"\xE2\x82", 0},              // cut inside
      {"\x82", 0},                  // a stray continuation
      {"\xC0\xAF", 0},              // overlong
      {"\xE0\x80\xAF", 0},          // overlong in three
      {"\xED\xA0\x80", 0},          // a surrogate
      {"\xF4\x90\x80\x80", 0},      // past U+10FFFF
      {"\xC3\x41", 0},              // a lead followed by a plain byte
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_char_length(c.text, 0), c.expected) << c.text;
}

}  // namespace
}  // namespace talvok
