// The game's text codes: Shift JIS (with the JIS X 0213 plane 2 leads 0xF0-0xFC), UTF-8 and
// UTF-16 converted through the 64 K-entry table from JIS codes to UCS-2 loaded at boot.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kCodeTableEntries = 0x10000,
  kCodeTableBytes = kCodeTableEntries * 2,
  kJisPlane2 = 0x8000,
  kCodeReplacement = 0  // an undecodable character; it ends every conversion
};

// The two code tables (system heap), JIS to UCS-2 and UCS-2 to JIS; no conversion reads the
// second.
struct CodeTables {
  uint16_t* jis_to_ucs;
  uint16_t* ucs_to_jis;
};
extern CodeTables GameCodeTables;

// The JIS code of the next Shift JIS character; the cursor moves by one or two bytes (one
// for an undecodable lead or trail, so that a terminator is never passed).
uint32_t SjisDecodeChar(const uint8_t** cursor);
// The next code point; the cursor moves past the bytes taken. A byte that does not continue
// a sequence gives the replacement and stays unread.
uint32_t Utf8DecodeChar(const uint8_t** cursor);
// The table's UCS-2 value of `jis`, or `fallback` where it holds 0 (or no table is loaded).
uint32_t JisToUcs(uint32_t jis, uint32_t fallback);
// 1 for a double-byte code of a defined row and cell (plane 2: only its defined rows).
int JisValid(uint32_t jis);

// Conversions into `out` of `size` bytes: a character is written only when it and the
// terminator fit; the output always ends with NUL (nothing is written for size 0). They return
// the characters converted.
int CodeUtf16ToUtf8(char* out, uint32_t size, const uint16_t* text);
int CodeSjisToUtf8(char* out, uint32_t size, const char* text);
// Little-endian UCS-2 without a terminator; the caller gives two bytes per character. They
// return the bytes written.
uint32_t CodeUtf8ToUcs2(uint8_t* out, const char* text);
// The same, ending after `limit` characters.
uint32_t CodeUtf8ToUcs2Max(uint8_t* out, const char* text, uint32_t limit);
uint32_t CodeSjisToUcs2(uint8_t* out, const char* text);
// Shift JIS text with its single bytes (below 0x80, 0xA0-0xDF) kept as they are: ends at the
// terminator, at a code the table does not map or after `limit` characters.
uint32_t CodeSjisTextToUcs2(uint8_t* out, const char* text);
uint32_t CodeSjisTextToUcs2Max(uint8_t* out, const char* text, uint32_t limit);

SDK_EXTERN_C_END
