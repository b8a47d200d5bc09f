/*
 * Splits separated text into its fields and writes a 64-bit number as hexadecimal digits of fixed
 * width.
 */
#include <cstdio>

#include "talvok/live_view/live_view_wire.h"

namespace talvok {

std::vector<std::string> split_fields(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  while (true) {
    const std::size_t at = text.find(separator);
    // Empty pieces are kept: "a||b" gives three, and "a|" gives "a" and an empty one.
    pieces.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

std::string hex16(kelprun::u64 value) {
  // Sixteen digits and the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace talvok
