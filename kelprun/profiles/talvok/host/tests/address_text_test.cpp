/*
 * Checks the cleaning and validation of typed or pasted IPv4 addresses, both of which change the
 * string they are given.
 */
#include "talvok/host/address_text.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(ValidIpv4Text, AcceptsFourDottedNumbersOfAtMost255) {
  struct Case {
    const char* text;
    bool valid;
    const char* after;  // the text once checked
  };
  const Case cases[] = {
      {" localhost\n", true, "127.0.0.1"},
      {"\t192.168.0.17 \r\n", true, "192.168.0.17"},
      {"0.0.0.0", true, "0.0.0.0"},
      {"255.255.255.255", true, "255.255.255.255"},
      {"1.2.3.256", false, "1.2.3.256"},
      {"1.2.3", false, "1.2.3"},
      {"1.2.3.4x", false, "1.2.3.4x"},
      {"1.2.3.4.", false, "1.2.3.4."},
      {"1..3.4", false, "1..3.4"},
      {"0001.2.3.4", false, "0001.2.3.4"},
      {"LOCALHOST", false, "LOCALHOST"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, because the call writes its cleaned text back into the argument.
    std::string text = c.text;
    EXPECT_EQ(valid_ipv4_text(text), c.valid) << c.text;
    EXPECT_EQ(text, c.after) << c.text;
  }
}

// The two ends follow different rules: "\r\n" goes at the back but a line end at the front stays.
TEST(TrimPastedText, DropsBlanksAroundAndLineEndsAfter) {
  std::string text = " \t 10.0.0.1 \t\r\n";
  trim_pasted_text(text);
  EXPECT_EQ(text, "10.0.0.1");
  std::string blanks = " \t ";
  trim_pasted_text(blanks);
  EXPECT_EQ(blanks, "");
  std::string leading_line_end = "\nx";  // only blanks and tabs go at the front
  trim_pasted_text(leading_line_end);
  EXPECT_EQ(leading_line_end, "\nx");
}

}  // namespace
}  // namespace talvok
