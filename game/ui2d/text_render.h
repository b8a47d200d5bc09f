// The text renderers: strings drawn one glyph sprite per cached character on a 2D queue layer,
// x and y integers, y the top of a line (17 pixels above the baseline). Characters missing
// from the glyph cache draw nothing.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The option bits of a laid-out text's options block (words 2-6 its parameters, 10-11 the
// measured size).
enum TextOption : uint32_t {
  kTextMarquee = 0x1,  // word 2 window width, 3 window left from x, 4 speed, 5 position, 6 pause
  kTextLong = 0x2,     // up to 32768 characters in a temporary buffer
  kTextCull = 0x4,     // glyphs wholly off the screen are skipped
  kTextWrap = 0x8,     // a glyph reaching the right clip edge starts a new line
  kTextClip = 0x10,    // word 2 left, 3 top, 4 width, 5 height
  kTextMeasure = 0x10000,
};

// A Shift JIS line of at most 512 characters; missing characters do not advance the pen.
void TextDrawLine(const char* text, int32_t x, int32_t y, uint32_t colour, int32_t layer);
// Shift JIS read as double-byte text (half its byte length, rounded up, in characters, at most
// 512) drawn at `size` hundredths: lines 18 x size / 100 apart, each glyph advancing by its
// width x size / 100 + 1. The second cache entry's character breaks the line; a missing
// character prints "----max----" and ends the text.
void TextDrawScaled(const char* text, int32_t x, int32_t y, uint32_t colour, int32_t layer, int32_t size);

// A UTF-8 text laid out from (x, y) by its options block (or none). A limit of 3 or more below
// the character count draws limit - 1 characters and the ellipsis. Nothing is drawn when the
// long text's buffer cannot be had.
void TextDrawLaidOut(const char* text, int32_t limit, int32_t x, int32_t y, uint32_t colour, int32_t layer,
                     int32_t* options);

SDK_EXTERN_C_END
