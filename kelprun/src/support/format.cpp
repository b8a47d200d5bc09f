/*
 * Formats integers as hexadecimal text, either eight uppercase digits after 0x or bare lowercase
 * digits without leading zeros.
 */
#include "kelprun/format.h"

namespace kelprun {

std::string format_hex32(u32 value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x00000000";
  // Fills from the last digit back, leaving the 0x and unused zeros in place.
  for (int i = 9; i >= 2; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return text;
}

std::string format_hex_lower(u64 value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // The loop below would leave zero as an empty string.
  if (value == 0) return "0";
  std::string text;
  while (value != 0) {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  }
  return text;
}

}  // namespace kelprun
