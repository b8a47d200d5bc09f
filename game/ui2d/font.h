// The system fonts and the glyph cache: font 0 and font 1 of the font library's list, and the
// characters rendered once into the glyph area (the top 512 x 256 pixels) of an 8-bit atlas,
// each remembered with its place and size.
#pragma once

#include <stdint.h>

#include "sdk/font.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kGlyphEntries = 1024,
  kGlyphEmpty = 0xFFFFFFFF,
  kFontAtlasWidth = 512,
  kFontGlyphAreaHeight = 256,
  kFontConversionBytes = 1024,
};

struct GlyphEntry {
  uint32_t code;  // UCS-2; kGlyphEmpty when the entry is empty
  int32_t x, y;   // in the atlas
  int32_t width;  // also the advance
  int32_t height;
  int32_t left;
  int32_t top;    // from the glyph's top row to the baseline
};
static_assert(sizeof(GlyphEntry) == 28);

struct GlyphCache {
  GlyphEntry entries[kGlyphEntries];
  uint32_t count;  // above kGlyphEntries once the atlas is full
  int32_t cursor_x;
  int32_t row_top;
  int32_t row_bottom;
};

struct FontState {
  uint32_t library;
  uint32_t fonts[2];
  uint8_t info[2][SCE_FONT_INFO_BYTES];
  uint16_t* conversion;  // 512 UCS-2 characters from the main heap
  uint8_t* atlas;
};

extern FontState GameFont;
extern GlyphCache GameGlyphs;

// Opens the font library and fonts 0 and 1; each failing step prints "font_error:" with its
// letter and the library's code, and the start goes on.
void FontInit(void);
// Closes both fonts and the library and frees the conversion buffer.
void FontTerm(void);
// The atlas the glyphs are rendered into (512 bytes a line).
void FontSetAtlas(uint8_t* atlas);
void FontCacheReset(void);
// Caches the characters of the zero-terminated UCS-2 text not cached yet; the number added,
// or 0 when the font library cannot describe a character or no atlas is set.
int FontCacheGlyphs(const uint16_t* text);
// Renders one character into the atlas at (x, y) with font 0 or 1.
int FontRasterise(int32_t x, int32_t y, uint32_t code, uint32_t font);
// The cached entry of the character, or null.
const GlyphEntry* FontFindGlyph(uint32_t code);

SDK_EXTERN_C_END
