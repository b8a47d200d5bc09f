/*
 * Cleans text for the wire and handles UTF-8 by whole characters. Cutting and removing the last
 * character work backwards from the end by byte class alone, while the length function validates a
 * character fully from its first byte.
 */
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

namespace {

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
bool is_lead(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0xC0; }

}  // namespace

std::string clean_text(std::string_view text, std::size_t limit) {
  std::string out;
  out.reserve(text.size() < limit ? text.size() : limit + 4);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes go before the cut, so they don't use up the limit.
    if (byte < 0x20 || byte == 0x7F) continue;
    out.push_back(c);
  }
  if (out.size() <= limit) return out;
  // With limit 4, "abc" plus the bytes C3 A9 is cut after C3; that lone lead byte is then dropped,
  // leaving "abc".
  out.resize(limit);
  while (!out.empty() && is_continuation(out.back())) out.pop_back();
  if (!out.empty() && is_lead(out.back())) out.pop_back();
  return out;
}

std::size_t utf8_char_length(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(text[at + i])) return 0;
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  // Rejects overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes must reach.
  const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

void utf8_pop_back(std::string& text) {
  while (!text.empty() && is_continuation(text.back())) text.pop_back();
  // With the continuation bytes gone, this removes the lead byte or a single-byte character.
  if (!text.empty()) text.pop_back();
}

}  // namespace talvok
