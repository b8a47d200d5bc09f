/*
 * Reads numbers out of option text without overflow: digits are saturated, and strtod results are
 * passed on only when finite.
 */
#include "setup/number_words.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace talvok {

std::uint64_t leading_digits(std::string_view text, std::uint64_t max) {
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // The test is made before multiplying, so value * 10 + digit cannot pass max. With max
    // 2147483647 and value 214748364, a digit 7 still fits while an 8 gives max. max must be at
    // least 9, or max - digit would wrap.
    value = value > (max - digit) / 10 ? max : value * 10 + digit;
  }
  return value;
}

namespace {

std::optional<double> read_number(std::string_view word, bool whole) {
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string text(word);
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start) return whole ? std::nullopt : std::optional<double>(0.0);
  if (whole && static_cast<std::size_t>(end - start) != text.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> finite_number(std::string_view word) { return read_number(word, true); }
std::optional<double> leading_finite_number(std::string_view word) { return read_number(word, false); }

std::optional<float> as_finite_float(std::optional<double> number) {
  // Compared as double before the cast, because converting a value outside the float range is
  // undefined.
  if (!number || std::fabs(*number) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*number);
}

}  // namespace talvok
