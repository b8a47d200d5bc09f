/*
 * Converts game text between Shift JIS, UTF-8, UTF-16 and UCS-2. Each conversion is a loop that
 * decodes one character, maps it through the loaded table if it came from Shift JIS, and appends
 * it to the output. The value 0 serves both as the terminator and as the mark of an undecodable
 * character, so one test ends a loop in either case. The decoders move the caller's cursor, while
 * the writers advance a count of bytes used.
 */
#include "text/text_codes.h"

#include "core/base/pin.h"

GAME_PIN(CODE_TABLES) CodeTables GameCodeTables;

namespace {

constexpr uint32_t kRowBias = 32;
// Lead 0x81 gives 258 - 257 = row 1 and lead 0x9F gives row 61; with the second row of each pair
// these leads cover rows 1 to 62.
constexpr uint32_t kPlane1LowLeadBias = 257;   // leads 0x81-0x9F: row 2b - 257 (and + 1)
// Lead 0xE0 gives 448 - 385 = row 63 and lead 0xEF gives row 93, which continues the low leads up
// to row 94.
constexpr uint32_t kPlane1HighLeadBias = 385;  // leads 0xE0-0xEF: row 2b - 385 (and + 1)
constexpr uint32_t kFirstPlane2Lead = 0xF0;
constexpr uint32_t kFirstPairedRow = 79;  // leads 0xF5-0xFC: rows 79-94 in pairs

// Plane 2 rows of the leads 0xF0-0xF4: the first for trails below 0x9F, the second above.
constexpr uint8_t kPlane2Rows[5][2] = {{1, 8}, {3, 4}, {5, 12}, {13, 14}, {15, 78}};

constexpr uint32_t kSurrogateHigh = 0xD800;
constexpr uint32_t kSurrogateLow = 0xDC00;
constexpr uint32_t kSurrogateEnd = 0xE000;

// 0x80 is left out and leads nothing either, so it decodes to the replacement.
bool single_byte(uint32_t b) { return b < 0x80 || (b >= 0xA0 && b <= 0xDF) || b >= 0xFD; }

// The first row of the pair a lead byte starts, its plane, or 0 for a byte that leads nothing.
uint32_t lead_row(uint32_t b, bool& plane2) {
  plane2 = false;
  if (b >= 0x81 && b <= 0x9F) return 2 * b - kPlane1LowLeadBias;
  if (b >= 0xE0 && b <= 0xEF) return 2 * b - kPlane1HighLeadBias;
  if (b < kFirstPlane2Lead || b > 0xFC) return 0;
  plane2 = true;
  const uint32_t lead = b - kFirstPlane2Lead;
  return lead < 5 ? kPlane2Rows[lead][0] : kFirstPairedRow + 2 * (lead - 5);
}

bool continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

uint32_t utf8_length(uint32_t code) {
  if (code < 0x80) return 1;
  if (code < 0x800) return 2;
  return code < 0x10000 ? 3 : 4;
}

// Appends the code point when it and the terminator fit; false when they do not.
bool put_utf8(char* out, uint32_t size, uint32_t& used, uint32_t code) {
  const uint32_t length = utf8_length(code);
  // The sum is made in 64 bits so that it cannot wrap. The extra 1 keeps room for the terminator:
  // a three-byte character fits an empty buffer of 4 bytes but not one of 3.
  if (uint64_t{used} + length + 1 > size) return false;
  uint8_t* at = reinterpret_cast<uint8_t*>(out + used);
  if (length == 1) {
    at[0] = static_cast<uint8_t>(code);
  } else {
    static constexpr uint8_t kLeadMarks[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    // Filled from the last byte back, six bits at a time: 0x3042 gives 0x82, then 0x81, and the
    // remaining 3 joins the mark 0xE0 as 0xE3.
    for (uint32_t i = length - 1; i > 0; --i) {
      at[i] = static_cast<uint8_t>(0x80 | (code & 0x3F));
      code >>= 6;
    }
    at[0] = static_cast<uint8_t>(kLeadMarks[length] | code);
  }
  used += length;
  return true;
}

void put_ucs2(uint8_t* out, uint32_t& used, uint32_t value) {
  // Written byte by byte, so the output is little-endian on any host and needs no alignment.
  out[used] = static_cast<uint8_t>(value);
  out[used + 1] = static_cast<uint8_t>(value >> 8);
  used += 2;
}

// The next code point of a UTF-16 text; the replacement for an unpaired surrogate.
uint32_t utf16_next(const uint16_t*& text) {
  const uint32_t unit = *text++;
  if (unit < kSurrogateHigh || unit >= kSurrogateEnd) return unit;
  if (unit >= kSurrogateLow) return kCodeReplacement;
  const uint32_t low = *text;
  // The unit after an unpaired high surrogate stays unread, so a terminator there is not passed.
  if (low < kSurrogateLow || low >= kSurrogateEnd) return kCodeReplacement;
  ++text;
  // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  return 0x10000 + ((unit - kSurrogateHigh) << 10) + (low - kSurrogateLow);
}

}  // namespace

extern "C" {

// The bytes 82 A0 show the path: lead 0x82 starts row 3, trail 0xA0 lies in the upper range and
// gives row 4, cell 2, and adding 32 to both makes the code 0x2422.
uint32_t SjisDecodeChar(const uint8_t** cursor) {
  const uint8_t* at = *cursor;
  const uint32_t b = at[0];
  *cursor = at + 1;
  // A zero byte also returns here, with the cursor already past it, so callers must stop on 0 and
  // not read on.
  if (single_byte(b)) return b;
  bool plane2 = false;
  uint32_t row = lead_row(b, plane2);
  if (row == 0) return kCodeReplacement;
  const uint32_t d = at[1];
  uint32_t cell;
  if (d >= 0x40 && d <= 0x7E) {
    // Trail 0x7F is not used, so the subtrahend changes after it: 0x7E gives cell 63 and 0x80
    // gives cell 64.
    cell = d - 63;
  } else if (d >= 0x80 && d <= 0x9E) {
    cell = d - 64;
  } else if (d >= 0x9F && d <= 0xFC) {
    cell = d - 158;
    if (plane2 && b - kFirstPlane2Lead < 5) {
      // The two rows of these leads need not be neighbours: 0xF0 holds rows 1 and 8, so the second
      // comes from the table.
      row = kPlane2Rows[b - kFirstPlane2Lead][1];
    } else {
      ++row;
    }
  } else {
    return kCodeReplacement;
  }
  *cursor = at + 2;
  // Row and cell plus 32 are at most 126, which leaves bit 15 free for the plane mark.
  return ((row + kRowBias) << 8) | (plane2 ? static_cast<uint32_t>(kJisPlane2) : 0u) | (cell + kRowBias);
}

uint32_t Utf8DecodeChar(const uint8_t** cursor) {
  const uint8_t* at = *cursor;
  const uint32_t b = *at++;
  uint32_t length;
  uint32_t code;
  if (b < 0x80) {
    length = 1;
    code = b;
  } else if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    code = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    code = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    code = b & 0x07;
  } else {
    *cursor = at;
    return kCodeReplacement;
  }
  for (uint32_t i = 1; i < length; ++i, ++at) {
    // The cursor stops on the byte that failed. For E3 81 00 it is left on the 00, so a cut-off
    // sequence does not run past the terminator.
    if (!continuation(*at)) {
      *cursor = at;
      return kCodeReplacement;
    }
    code = (code << 6) | (*at & 0x3F);
  }
  *cursor = at;
  return code;
}

uint32_t JisToUcs(uint32_t jis, uint32_t fallback) {
  const uint16_t* table = GameCodeTables.jis_to_ucs;
  if (table == nullptr) return fallback;
  // The mask keeps any code inside the 65,536 entries.
  const uint32_t value = table[jis & (kCodeTableEntries - 1)];
  return value != 0 ? value : fallback;
}

int JisValid(uint32_t jis) {
  const uint32_t row = (jis >> 8) & 0x7F;
  const uint32_t cell = jis & 0x7F;
  // Single-byte codes have row 0 and fail here, so this test accepts double-byte codes only.
  if (row < 33 || row > 126 || cell < 33 || cell > 126) return 0;
  if ((jis & kJisPlane2) == 0) return 1;
  // These are exactly the rows that no lead from 0xF0 to 0xFC reaches, with 32 added: 34 stands
  // for row 2.
  const bool undefined = row == 34 || row == 38 || row == 39 || (row >= 41 && row <= 43) ||
                         (row >= 48 && row <= 109);
  return undefined ? 0 : 1;
}

int CodeUtf16ToUtf8(char* out, uint32_t size, const uint16_t* text) {
  // With size 0 there is no room even for the terminator written after the loop.
  if (size == 0) return 0;
  uint32_t used = 0;
  int count = 0;
  for (;;) {
    const uint32_t code = utf16_next(text);
    if (code == kCodeReplacement || !put_utf8(out, size, used, code)) break;
    ++count;
  }
  out[used] = '\0';
  return count;
}

int CodeSjisToUtf8(char* out, uint32_t size, const char* text) {
  if (size == 0) return 0;
  const uint8_t* cursor = reinterpret_cast<const uint8_t*>(text);
  uint32_t used = 0;
  int count = 0;
  for (;;) {
    const uint32_t jis = SjisDecodeChar(&cursor);
    if (jis == kCodeReplacement) break;
    // Single bytes go through the table too, so without a loaded table the output is an empty
    // string.
    const uint32_t code = JisToUcs(jis, kCodeReplacement);
    if (code == kCodeReplacement || !put_utf8(out, size, used, code)) break;
    ++count;
  }
  out[used] = '\0';
  return count;
}

uint32_t CodeUtf8ToUcs2(uint8_t* out, const char* text) { return CodeUtf8ToUcs2Max(out, text, 0xFFFFFFFFu); }

uint32_t CodeUtf8ToUcs2Max(uint8_t* out, const char* text, uint32_t limit) {
  const uint8_t* cursor = reinterpret_cast<const uint8_t*>(text);
  uint32_t used = 0;
  for (uint32_t count = 0; count < limit; ++count) {
    const uint32_t code = Utf8DecodeChar(&cursor);
    // A code point above 0xFFFF has no UCS-2 form and ends the conversion instead of being
    // skipped.
    if (code == kCodeReplacement || code > 0xFFFF) break;
    put_ucs2(out, used, code);
  }
  return used;
}

uint32_t CodeSjisToUcs2(uint8_t* out, const char* text) {
  const uint8_t* cursor = reinterpret_cast<const uint8_t*>(text);
  uint32_t used = 0;
  for (;;) {
    const uint32_t jis = SjisDecodeChar(&cursor);
    if (jis == kCodeReplacement || JisValid(jis) == 0) break;
    // A valid code that the table does not map is written as 0 and the loop goes on, unlike in
    // CodeSjisTextToUcs2Max, which stops there.
    put_ucs2(out, used, JisToUcs(jis, 0));
  }
  return used;
}

uint32_t CodeSjisTextToUcs2(uint8_t* out, const char* text) { return CodeSjisTextToUcs2Max(out, text, 0xFFFFFFFFu); }

uint32_t CodeSjisTextToUcs2Max(uint8_t* out, const char* text, uint32_t limit) {
  const uint8_t* cursor = reinterpret_cast<const uint8_t*>(text);
  uint32_t used = 0;
  for (uint32_t count = 0; count < limit && *cursor != 0; ++count) {
    const uint32_t b = *cursor;
    // Narrower than single_byte: 0xFD to 0xFF go on to the decoder, fail JisValid and end the
    // text.
    if (b < 0x80 || (b >= 0xA0 && b <= 0xDF)) {
      ++cursor;
      put_ucs2(out, used, b);
      continue;
    }
    const uint32_t jis = SjisDecodeChar(&cursor);
    const uint32_t code = jis == kCodeReplacement || JisValid(jis) == 0 ? 0 : JisToUcs(jis, 0);
    if (code == 0) break;
    put_ucs2(out, used, code);
  }
  return used;
}

}  // extern "C"
