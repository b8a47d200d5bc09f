/*
 * Gives the pack reader its text helpers, which change case for ASCII letters only and read
 * numbers without failing.
 */
#include <algorithm>
#include <limits>

#include "talvok/bgm/music_pack.h"

namespace talvok {

namespace {

std::string shift_ascii(std::string_view text, char from, char to) {
  std::string out(text);
  for (char& c : out) {
    // Bytes of multi-byte UTF-8 characters lie outside both letter ranges and pass through
    // unchanged.
    if (c >= from && c <= from + 25) c = static_cast<char>(c - from + to);
  }
  return out;
}

}  // namespace

std::string upper_ascii(std::string_view text) { return shift_ascii(text, 'a', 'A'); }

std::string lower_ascii(std::string_view text) { return shift_ascii(text, 'A', 'a'); }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upper_ascii(a) == upper_ascii(b);
}

std::string utf8_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Reads an optional sign and the digits after leading blanks, then ignores the rest: "120 Hz"
// gives 120, "abc" gives 0.
kelprun::i64 leading_integer(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  constexpr kelprun::i64 kMost = std::numeric_limits<kelprun::i64>::max();
  kelprun::i64 value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    // Tests before multiplying, so a number that is too long stays at the maximum instead of
    // overflowing.
    value = value > (kMost - digit) / 10 ? kMost : value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace talvok
