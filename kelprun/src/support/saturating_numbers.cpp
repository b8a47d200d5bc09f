/*
 * Reads the number at the start of a text, after blanks and an optional sign, and stops at the
 * first character that is not a digit of the base. Text without digits gives 0, and values out of
 * range are held at the nearest limit. The public functions choose the base, the range and the
 * final narrowing for read_number().
 */
#include "kelprun/saturating_numbers.h"

#include <climits>

namespace kelprun {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above both bases, so it ends the digit loop.
  return 99;
}

// Accumulates the magnitude in unsigned arithmetic, checked before each step so it never passes
// the limit of the sign's range; the sign is applied at the end.
long long read_number(std::string_view text, int base, long long max) {
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (base == 16 && i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      digit_value(text[i + 2]) < 16) {
    i += 2;
  }
  // Two's complement has one more negative value: for int, 2147483647 above zero and 2147483648
  // below.
  const unsigned long long limit = static_cast<unsigned long long>(max) + (negative ? 1 : 0);
  unsigned long long magnitude = 0;
  for (; i < text.size() && digit_value(text[i]) < base; ++i) {
    const auto digit = static_cast<unsigned long long>(digit_value(text[i]));
    // With limit 2147483647 and magnitude 214748364, a digit 7 fits, but an 8 saturates.
    if (magnitude > (limit - digit) / static_cast<unsigned>(base)) {
      magnitude = limit;
      break;
    }
    magnitude = magnitude * static_cast<unsigned>(base) + digit;
  }
  if (!negative) return static_cast<long long>(magnitude);
  // The negative limit cannot be written as a positive long long when max is LLONG_MAX, so it is
  // built as -max - 1.
  return magnitude == limit ? -max - 1 : -static_cast<long long>(magnitude);
}

}  // namespace

int read_decimal(std::string_view text) { return static_cast<int>(read_number(text, 10, INT_MAX)); }

// Saturates at 64 bits, then keeps the low 32: "4294967295" gives -1 and "4294967296" gives 0.
int read_decimal_word(std::string_view text) {
  return static_cast<int>(static_cast<unsigned>(read_number(text, 10, LLONG_MAX)));
}

long long read_hexadecimal(std::string_view text) { return read_number(text, 16, LLONG_MAX); }

}  // namespace kelprun
