/*
 * Feeds the text-to-integer readers tables of text and expected value, with blanks, signs,
 * trailing junk and text without digits. Values past the limits of the result type must stop at
 * the limit, not wrap.
 */
#include "kelprun/saturating_numbers.h"

#include <gtest/gtest.h>

#include <climits>

namespace kelprun {
namespace {

// The sign must touch the digits, so "- 3" gives 0, and "0x10" stops at the x after reading 0.
TEST(ReadDecimal, ReadsAsAtoiAndSaturates) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"42", 42},          {"  -7x", -7},     {"+5", 5},       {"abc", 0},     {"", 0},         {"- 3", 0},
      {"\t12 34", 12},     {"007", 7},        {"0x10", 0},     {"2147483647", INT_MAX},        {"-2147483648", INT_MIN},
      {"2147483648", INT_MAX},                {"-2147483649", INT_MIN},        {"99999999999999999999999", INT_MAX},
      {"-99999999999999999999999", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(read_decimal(c.text), c.expected) << '"' << c.text << '"';
}

// "ffffffff" is 4294967295 here, not -1, because the result has 64 bits.
TEST(ReadHexadecimal, ReadsAsStrtolBase16AndSaturates) {
  const struct {
    const char* text;
    long long expected;
  } cases[] = {
      {"ff", 255},        {"0x1F", 31},      {"0X1f", 31},    {"  -1", -1},   {"1b,20", 0x1b}, {"0xg", 0},
      {"g", 0},           {"", 0},           {"ffffffff", 0xffffffffLL},      {"7fffffffffffffff", LLONG_MAX},
      {"8000000000000000", LLONG_MAX},       {"-8000000000000000", LLONG_MIN},
      {"ffffffffffffffffffffffff", LLONG_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(read_hexadecimal(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace kelprun
