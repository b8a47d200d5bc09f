/*
 * Turns a score string and a byte count into short display texts; neither function keeps any
 * state.
 */
#include "talvok/setup_screen/screen_texts.h"

#include <cmath>
#include <cstdio>

namespace talvok {

std::string format_score(const std::string& text) {
  int first = 0;
  int second = 0;
  // Reading stops at the first mismatch and leaves the later targets at 0, so "12" gives "12 - 0".
  std::sscanf(text.c_str(), "%d-%d", &first, &second);
  return std::to_string(first) + " - " + std::to_string(second);
}

std::string format_size(kelprun::u64 bytes) {
  constexpr kelprun::u64 kMiB = 1048576;
  char text[64];
  if (bytes < kMiB) {
    std::snprintf(text, sizeof text, "%.0f KB", std::ceil(static_cast<double>(bytes) / 1024.0));
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / static_cast<double>(kMiB));
  }
  return text;
}

}  // namespace talvok
