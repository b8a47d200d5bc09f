/*
 * Pins how hex text is encoded, decoded and measured, and which items of an address list survive
 * parsing.
 */
#include <gtest/gtest.h>

#include <string>

#include "talvok/lobby_wire/hex_text.h"
#include "talvok/lobby_wire/peer_address.h"

namespace talvok {
namespace {

TEST(HexText, EncodesLowerAndDecodesEitherCase) {
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once.
  EXPECT_EQ(hex_encode(std::string("\x00\x7f\xab\xff", 4)), "007fabff");
  struct Case {
    const char* text;
    bool ok;
    std::string bytes;
  };
  const Case cases[] = {{"", true, ""}, {"aBcD", true, "\xab\xcd"}, {"ABCD", true, "\xab\xcd"},
                        {"abc", false, ""}, {"abcg", false, ""}, {"0x12", false, ""}};
  for (const Case& c : cases) {
    // Starting with old content shows that a refused or empty text clears the output.
    std::string out = "left over";
    EXPECT_EQ(hex_decode(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.bytes) << c.text;
  }
  EXPECT_TRUE(is_hex_of_length("00ff", 4));
  EXPECT_FALSE(is_hex_of_length("00ff", 6));
  EXPECT_FALSE(is_hex_of_length("00fg", 4));
}

TEST(AddressList, KeepsPositivePortsAndSplitsAtTheLastColon) {
  // Port 0, -3 and z are dropped, the repeated address stays, and the oversized port stops at the
  // int maximum.
  const auto list = parse_address_list("10.0.0.1:5000,nocolon,10.0.0.2:0,,a:b:7,10.0.0.1:5000,x:-3,y:z,z:99999999999");
  const std::vector<PeerAddress> expected = {
      {"10.0.0.1", 5000}, {"a:b", 7}, {"10.0.0.1", 5000}, {"z", 2147483647}};
  EXPECT_EQ(list, expected);
}

}  // namespace
}  // namespace talvok
