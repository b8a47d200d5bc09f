/*
 * Counts the characters or lines of a UTF-8 text by stepping from one lead byte to the next.
 */
#include "network/rank_text.h"

namespace {

uint32_t sequence_bytes(uint8_t lead) {
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xC0 && lead <= 0xDF) return 2;
  return 1;
}

}  // namespace

extern "C" int32_t RankTextMeasure(const char* text, int32_t lines) {
  if (text == nullptr) return 0;
  int32_t characters = 0, line_count = 1;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  while (*p != 0) {
    ++characters;
    if (*p == '\n') ++line_count;
    const uint32_t bytes = sequence_bytes(*p);
    // Looks for the terminator among the sequence's remaining bytes, so that a cut sequence cannot
    // carry the step past it.
    uint32_t i = 1;
    while (i < bytes && p[i] != 0) ++i;
    if (i < bytes) break;
    p += bytes;
  }
  return lines != 0 ? line_count : characters;
}
