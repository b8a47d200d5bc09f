/*
 * Draws Shift JIS strings by converting them to 16-bit codes in the font's shared conversion
 * buffer and issuing one blit per cached glyph. Each call overwrites that buffer, so its contents
 * last only until the next conversion. The plain line skips a missing glyph, while the scaled text
 * stops at it.
 */
#include "ui2d/text_render.h"

#include "sdk/fatal.h"
#include "sdk/string.h"
#include "text/text_codes.h"
#include "text/text_draw.h"
#include "ui2d/font.h"

namespace {

constexpr uint32_t kConversionCharacters = kFontConversionBytes / 2;
constexpr int32_t kScaledLineHeight = 18;

// The text in the conversion buffer; its characters (0 without the buffer).
uint32_t convert(const char* text) {
  if (text == nullptr || GameFont.conversion == nullptr) return 0;
  auto* out = reinterpret_cast<uint8_t*>(GameFont.conversion);
  return CodeSjisTextToUcs2Max(out, text, kConversionCharacters) / 2;
}

}  // namespace

extern "C" {

void TextDrawLine(const char* text, int32_t x, int32_t y, uint32_t colour, int32_t layer) {
  const uint32_t count = convert(text);
  for (uint32_t i = 0; i < count; ++i) {
    const GlyphEntry* g = FontFindGlyph(GameFont.conversion[i]);
    if (g == nullptr) continue;
    TextBlit(x, y, layer, 0, g->x, g->y, g->width, g->height, colour, 0, g->top);
    x += g->width;
  }
}

void TextDrawScaled(const char* text, int32_t x, int32_t y, uint32_t colour, int32_t layer, int32_t size) {
  const uint32_t converted = convert(text);
  // Read as double-byte text; never past what was converted.
  uint32_t count = (static_cast<uint32_t>(strlen(text != nullptr ? text : "")) + 1) / 2;
  if (count > converted) count = converted;
  // Integer division drops the fraction: size 75 gives 18 * 75 / 100 = 13 pixels per line.
  const int32_t line = size * kScaledLineHeight / 100;
  const int32_t start_x = x;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t code = GameFont.conversion[i];
    // Tested before the glyph lookup, because this character has a cache entry of its own and
    // would otherwise be drawn.
    if (code == GameGlyphs.entries[1].code) {
      y += line;
      x = start_x;
      continue;
    }
    const GlyphEntry* g = FontFindGlyph(code);
    if (g == nullptr) {
      sdk_game_line("----max----");
      return;
    }
    TextBlitScaled(x, y, layer, 0, g->x, g->y, g->width, g->height, colour, 0, g->top, size);
    x += g->width * size / 100 + 1;
  }
}

}  // extern "C"
