/*
 * Cuts script text into items, names and numbers. The pieces are views into the caller's text, so
 * that text must outlive them. Bad digits raise no error, as number returns what it has read so
 * far; span_item relies on it for both ends and leaves its names unsplit.
 */
#include "script_grammar.h"

#include <cctype>
#include <limits>

namespace talvok::script_grammar {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator, bool keep_last_empty) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // Empty text gives no item but one empty name; "a,,b" still gives an empty item in the
      // middle.
      if (keep_last_empty || start < text.size()) out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

std::vector<std::string_view> items(std::string_view text) { return split(text, ',', false); }

std::vector<std::string_view> names(std::string_view text) { return split(text, '+', true); }

kelprun::u64 number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  kelprun::u64 value = 0;
  constexpr kelprun::u64 kMax = std::numeric_limits<kelprun::u64>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const kelprun::u64 digit = static_cast<kelprun::u64>(text[i] - '0');
    // Testing before multiplying keeps the sum from wrapping. 1844674407370955161 followed by 5 is
    // exactly kMax, followed by 6 it is clamped, and further digits leave it at kMax.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;  // saturates
  }
  return value;
}

kelprun::i64 signed_number(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const kelprun::u64 magnitude = number(text);
  // The clamp to 1000000000 makes both the cast and the negation fit.
  const kelprun::i64 value = magnitude > 1000000000 ? 1000000000 : static_cast<kelprun::i64>(magnitude);
  return negative ? -value : value;
}

bool span_item(std::string_view item, Span& span) {
  const std::size_t dash = item.find('-');
  const std::size_t colon = item.find(':');
  if (dash == std::string_view::npos || colon == std::string_view::npos || colon < dash) return false;
  span.start = number(item.substr(0, dash));
  // For "0-408:;" dash is 1 and colon 5, so three characters from index 2 give 408.
  span.end = number(item.substr(dash + 1, colon - dash - 1));
  span.names = item.substr(colon + 1);
  return true;
}

}  // namespace talvok::script_grammar
