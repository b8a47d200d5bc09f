// The text renderers: strings drawn one glyph sprite per cached character on a 2D queue layer,
// x and y integers, y the top of a line (17 pixels above the baseline). Characters missing
// from the glyph cache draw nothing.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// A Shift JIS line of at most 512 characters; missing characters do not advance the pen.
void TextDrawLine(const char* text, int32_t x, int32_t y, uint32_t colour, int32_t layer);
// Shift JIS read as double-byte text (half its byte length, rounded up, in characters, at most
// 512) drawn at `size` hundredths: lines 18 x size / 100 apart, each glyph advancing by its
// width x size / 100 + 1. The second cache entry's character breaks the line; a missing
// character prints "----max----" and ends the text.
void TextDrawScaled(const char* text, int32_t x, int32_t y, uint32_t colour, int32_t layer, int32_t size);

SDK_EXTERN_C_END
