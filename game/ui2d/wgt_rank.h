// What the two ranking widgets share: quads of the ranking atlas, the rank column, board tags
// and the entry's texts read within their fields.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct LayoutPart;

// A white quad of the ranking atlas on the part's layer, centred on (x, y).
void WgtRankQuad(const LayoutPart* part, const float* uv, float width, float height, float x, float y, uint32_t mode,
                 float scale);
// A digit cell of the ranking atlas drawn at its own size.
void WgtRankDigit(const LayoutPart* part, int32_t value, int32_t style, float x, float y, uint32_t mode,
                  float scale);
// The rank right-aligned left of the part, `shift` pixels to the right: one to three large
// digits, four smaller ones, or the sign from 10000 on.
void WgtRankColumn(const LayoutPart* part, int32_t rank, float shift);
// The 92 x 18 tag of board kind 0-3, 8 or 9 at (x, y); nothing for other kinds.
void WgtRankBoardTag(const LayoutPart* part, int32_t board, float x, float y);
// The decimal number at the start of a field of `bytes` (up to its first non-digit),
// saturating at `most`.
int32_t WgtRankDecimal(const char* text, uint32_t bytes, int32_t most);
// The hexadecimal number at the start of a field, saturating at 0xffffffff.
uint32_t WgtRankHex(const char* text, uint32_t bytes);

SDK_EXTERN_C_END
