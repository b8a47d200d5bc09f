/*
 * Turns Base64 text into bytes in the caller's buffer and returns the byte count, or -1 for
 * malformed text or a full buffer.
 */
#include "sdk/base64.h"

static int32_t sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

int32_t base64_decode(const char* text, uint32_t length, uint8_t* out, uint32_t capacity) {
  /* At most two "=" close the text, and only where they complete a group of four. */
  uint32_t padding = 0;
  while (padding < 2 && length > 0 && text[length - 1] == '=') {
    --length;
    ++padding;
  }
  if (padding != 0 && (length + padding) % 4 != 0) return -1;
  /* A lone last character carries six bits, too few for a byte. */
  if (length % 4 == 1) return -1;
  uint32_t written = 0, bits = 0, held = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const int32_t value = sextet(text[i]);
    if (value < 0) return -1;
    bits = bits << 6 | (uint32_t)value;
    held += 6;
    if (held < 8) continue;
    /* "TW" gives 19 and 22, so 1238; shifted by the 4 bits left over that is 77, 'M'. */
    held -= 8;
    if (written >= capacity) return -1;
    out[written++] = (uint8_t)(bits >> held);
  }
  return (int32_t)written;
}
