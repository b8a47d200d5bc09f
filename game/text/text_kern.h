// Kerning of code-text lines: the glyph metrics of the code-text font and the pen step after
// a line's first glyph.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/battle_state.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kTextKernFirst = 0x105,  // codes with metrics: the name glyphs and the ones after them
  kTextKernLast = 0x324,
  kTextKernCodes = kTextKernLast - kTextKernFirst + 1,
  kTextKernCellPixels = 12,  // the metrics are measured on 12-pixel cells
  kTextKernOpensLeft = 0x2,  // flag: the glyph may tuck under the one before it
  kTextKernOpensRight = 0x4, // flag: the one after it may tuck under this glyph
};

// One code's metrics, in pixels of a 12-pixel cell.
struct TextKernEntry {
  uint8_t left_bearing;
  uint8_t right_extent;
  uint8_t flags;
  uint8_t reserved;
};
static_assert(sizeof(TextKernEntry) == 4);

// Indexed by code - kTextKernFirst; the font data fills it.
extern TextKernEntry TextKernTable[kTextKernCodes];

// The pen after stepping from glyph `index` - 1 to glyph `index` of the list: a cell of
// `cell` pixels times `scale`, less the overlap of the two glyphs when both have metrics and
// either opens towards the other.
float TextKernAdvance(float pen_x, float cell, float scale, const IdList* list, int32_t index);

SDK_EXTERN_C_END
