/*
 * Converts bytes to hexadecimal text and back, and checks texts for hexadecimal form. Decoding and
 * checking go through the same digit lookup, so they accept the same characters.
 */
#include "talvok/lobby_wire/hex_text.h"

#include "kelprun/sha256.h"

namespace talvok {

namespace {

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string hex_encode(std::string_view bytes) {
  return kelprun::to_hex({reinterpret_cast<const kelprun::u8*>(bytes.data()), bytes.size()});
}

bool hex_decode(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 2 != 0) return false;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = digit_value(text[i]);
    const int low = digit_value(text[i + 1]);
    if (high < 0 || low < 0) {
      // Drops the bytes decoded so far, so a failure at a late pair leaves no partial result.
      out.clear();
      return false;
    }
    // For "4a", high is 4 and low is 10, giving 64 + 10 = 74.
    out.push_back(static_cast<char>(high << 4 | low));
  }
  return true;
}

bool is_hex_of_length(std::string_view text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text) {
    if (digit_value(c) < 0) return false;
  }
  return true;
}

}  // namespace talvok
