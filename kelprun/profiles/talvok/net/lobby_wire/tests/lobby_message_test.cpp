/*
 * Pins the line-based lobby messages in both directions: parsing into a kind and fields, building
 * from a list of pairs, and reading fields as numbers or flags. Parsing is lenient about field
 * lines but strict about the opening prefix, space and kind.
 */
#include "talvok/lobby_wire/lobby_message.h"

#include <gtest/gtest.h>

#include <string>

namespace talvok {
namespace {

bool parse(const std::string& bytes, LobbyMessage& out) { return parse_lobby_message(bytes.data(), bytes.size(), out); }

TEST(LobbyMessage, ParseAcceptsOnlyThePrefixASpaceAndAKind) {
  struct Case {
    std::string bytes;
    bool ok;
    std::string kind;
  };
  // The closing newline is optional, but the kind may not be empty. Only \n ends a line, so a \r
  // stays in the kind.
  const Case cases[] = {
      {"TNL1 A", true, "A"},
      {"TNL1 \n", false, ""},
      {"TNL1 ", false, ""},
      {"TNL1_A\n", false, ""},
      {"TNL2 A\n", false, ""},
      {"TNP1 HELLO\n", false, ""},
      {"TNL1 LIST\n", true, "LIST"},
      {"TNL1 LIST\r\n", true, "LIST\r"},
  };
  for (const Case& c : cases) {
    LobbyMessage message;
    EXPECT_EQ(parse(c.bytes, message), c.ok) << c.bytes;
    if (c.ok) {
      EXPECT_EQ(message.kind, c.kind);
    }
  }
}

TEST(LobbyMessage, LaterLinesWinAndOddLinesAreSkipped) {
  LobbyMessage message;
  // A message used again must lose its earlier fields.
  message.fields["stale"] = "from an earlier message";
  // The first equals sign splits, so name is A=B until the later line makes it C. An empty key is
  // kept, and the two lines without an equals sign add nothing, which leaves three fields.
  ASSERT_TRUE(parse("TNL1 CARD\nname=A=B\n=v\nno equals sign\n\nname=C\nlast=cr\r\n", message));
  EXPECT_EQ(message.kind, "CARD");
  EXPECT_EQ(message.fields.size(), 3u);
  EXPECT_EQ(get_field(message, "name"), "C");
  EXPECT_EQ(get_field(message, ""), "v");
  EXPECT_EQ(get_field(message, "last"), "cr\r");
  EXPECT_EQ(get_field(message, "stale", "gone"), "gone");
}

TEST(LobbyMessage, BuildEndsEveryLineAndCleansOnlyValues) {
  // The literal is split because \x7f followed by c would read as one longer hex escape. Both ids
  // are written in order.
  const std::string built = build_lobby_message("HOST", {{"room", "a\tb\x7f" "c"}, {"id", "x=y"}, {"id", "2"}});
  EXPECT_EQ(built, "TNL1 HOST\nroom=abc\nid=x=y\nid=2\n");
  LobbyMessage message;
  ASSERT_TRUE(parse(built, message));
  EXPECT_EQ(get_field(message, "id"), "2");
  EXPECT_EQ(build_lobby_message("LIST", {}), "TNL1 LIST\n");
  EXPECT_EQ(build_lobby_message("X", {{"v", std::string(100, 'a')}}), "TNL1 X\nv=" + std::string(96, 'a') + "\n");
}

TEST(LobbyMessage, NumbersReadLenientlyAndSaturate) {
  LobbyMessage message;
  ASSERT_TRUE(parse("TNL1 R\nempty=\nplain=42\nblank= -7x\nword=abc\nbig=99999999999\nsmall=-99999999999\n"
                    "t=4294967295\nwrap=4294967296\none=1\ntrue=true\neleven=11\n",
                    message));
  struct Case {
    const char* key;
    int expected;
  };
  // The fallback of -5 serves missing and empty fields only: a word reads as 0, and -7x as -7.
  const Case ints[] = {{"missing", -5}, {"empty", -5}, {"plain", 42}, {"blank", -7}, {"word", 0},
                       {"big", 2147483647}, {"small", -2147483647 - 1}};
  for (const Case& c : ints) EXPECT_EQ(field_int(message, c.key, -5), c.expected) << c.key;
  EXPECT_EQ(field_time(message), 4294967295u);
  // One past the largest 32-bit value reads as 0, unlike field_int, which stops at its limits.
  EXPECT_EQ(field_time(message, "wrap"), 0u);
  EXPECT_EQ(field_time(message, "missing"), 0u);
  EXPECT_TRUE(field_flag(message, "one"));
  // The whole value has to be 1; neither true nor 11 counts.
  EXPECT_FALSE(field_flag(message, "true"));
  EXPECT_FALSE(field_flag(message, "eleven"));
  EXPECT_FALSE(field_flag(message, "missing"));
}

}  // namespace
}  // namespace talvok
