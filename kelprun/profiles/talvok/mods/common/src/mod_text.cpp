/*
 * Turns raw text bytes into lines, trimmed or lower-cased copies, paths and 64-bit keys. Nothing
 * is kept between calls. Malformed paths and keys give an empty optional instead of a partial
 * result. Lines are views into the caller's buffer and last only as long as it does, while
 * trimming and lower-casing return strings of their own.
 */
#include "talvok/mods/mod_text.h"

#include <cstdio>

namespace talvok {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Well-formed UTF-8 as the standard defines it: no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // NUL is valid UTF-8 but would cut the name short once the path reaches a C call such as open.
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    // Only the second byte's range depends on the lead byte: after E0 it starts at A0, since E0 80
    // 80 would be an overlong NUL.
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      const unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
      if (d < lo || d > hi) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::string_view take_line(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  // Without a newline the rest is the line and text becomes empty: "a\nb" gives "a", then "b". A
  // "\r" before the newline stays on the line.
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return line;
}

std::string trim(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && is_blank(text[first])) ++first;
  while (last > first && is_blank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<std::filesystem::path> utf8_path(std::string_view text) {
  if (!valid_utf8(text)) return std::nullopt;
  // This system's narrow encoding is UTF-8, so the bytes name the file as they stand.
  return std::filesystem::path(std::string(text));
}

std::string narrow_text(const std::filesystem::path& path) { return path.string(); }

std::string format_key16(kelprun::u64 key) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(key));
  return text;
}

std::optional<kelprun::u64> parse_key16(std::string_view text) {
  // Sixteen digits of four bits fill the key exactly, so the shifts below never push a digit out.
  if (text.size() != 16) return std::nullopt;
  kelprun::u64 key = 0;
  for (const char c : text) {
    const int digit = hex_digit(c);
    if (digit < 0) return std::nullopt;
    key = key << 4 | static_cast<kelprun::u64>(digit);
  }
  return key;
}

}  // namespace talvok
