/*
 * Renders characters of two system fonts once into an 8-bit atlas and remembers each one's
 * rectangle for later lookups. FontInit and FontSetAtlas come before FontCacheGlyphs, which takes
 * each new character through metrics, a place in the atlas, rendering and the first empty entry.
 * FontCacheReset must also run before the first caching: zeroed entries hold code 0, not
 * kGlyphEmpty, so first_empty would find none. Entries fill in order and are emptied only all
 * together, so an empty one marks the end of the used ones.
 */
#include "ui2d/font.h"

#include "core/base/heap.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

FontState GameFont;
GlyphCache GameGlyphs;

namespace {

constexpr uint32_t kLibraryFonts = 4;
constexpr uint32_t kProbeCode = 0x795D;
constexpr uint32_t kAltCode = 0x22A0;
constexpr uint32_t kIdeographicSpace = 0x3000;
constexpr int32_t kIdeographicSpaceWidth = 10;
constexpr int32_t kSpaceWidth = 5;
constexpr int32_t kAtlasMiddle = 256;

void* font_alloc(void* user_data, uint32_t size) {
  (void)user_data;
  return HeapAlloc(&MainHeap, size);
}

void font_free(void* user_data, void* block) {
  (void)user_data;
  HeapFree(&MainHeap, block);
}

void report(char letter, int code) {
  if (code < 0) sdk_game_line("font_error:%c, %8.8x", letter, static_cast<unsigned>(code));
}

// Latin and Cyrillic come from font 1, the rest from font 0.
uint32_t font_of(uint32_t code) { return code < 0x100 || (code >= 0x400 && code <= 0x4FF) ? 1 : 0; }

void open_fonts(void) {
  FontState& f = GameFont;
  int error = 0;
  const int listed = sceFontGetNumFontList(f.library, &error);
  report('B', error);
  // The style list lives only for this call; the fonts below are opened by index, whether or not
  // the list could be read.
  if (listed > 0) {
    void* styles = HeapAlloc(&MainHeap, static_cast<uint32_t>(listed) * SCE_FONT_STYLE_BYTES);
    if (styles != nullptr) {
      report('C', sceFontGetFontList(f.library, styles, listed));
      HeapFree(&MainHeap, styles);
    }
  }
  for (uint32_t i = 0; i < 2; ++i) {
    // Cleared for each open, so that a failure of font 0 is not reported again for font 1.
    error = 0;
    f.fonts[i] = sceFontOpen(f.library, static_cast<int>(i), 0, &error);
    report('D', error);
  }
  for (uint32_t i = 0; i < 2; ++i) report('E', sceFontGetFontInfo(f.fonts[i], f.info[i]));
  SceFontCharInfo info;
  for (uint32_t i = 0; i < 2; ++i) report('F', sceFontGetCharInfo(f.fonts[i], kProbeCode, &info));
}

// Places a glyph of the size at the cursor; false when the atlas is full.
bool place(int32_t width, int32_t height) {
  GlyphCache& c = GameGlyphs;
  // Keeps glyphs from straddling column 256: at cursor 250 a width of 10 would reach 260, so the
  // glyph starts at 257 instead.
  if (c.cursor_x + width >= kAtlasMiddle && c.cursor_x <= kAtlasMiddle) c.cursor_x = kAtlasMiddle + 1;
  // A glyph past the right edge starts a new row, one line below the tallest glyph so far: at 505
  // a width of 10 gives 515, above 512.
  if (c.cursor_x + width > static_cast<int32_t>(kFontAtlasWidth)) {
    c.cursor_x = 0;
    c.row_top = c.row_bottom + 1;
  }
  if (c.row_top + height > c.row_bottom) c.row_bottom = c.row_top + height;
  return c.row_bottom < static_cast<int32_t>(kFontGlyphAreaHeight);
}

GlyphEntry* first_empty(void) {
  for (GlyphEntry& entry : GameGlyphs.entries) {
    if (entry.code == kGlyphEmpty) return &entry;
  }
  return nullptr;
}

}  // namespace

extern "C" {

void FontInit(void) {
  FontState& f = GameFont;
  SceFontNewLibParams params;
  memset(&params, 0, sizeof params);
  params.font_count = kLibraryFonts;
  params.allocate = font_alloc;
  params.release = font_free;
  int error = 0;
  f.library = sceFontNewLib(&params, &error);
  report('A', error);
  open_fonts();
  f.conversion = static_cast<uint16_t*>(HeapAlloc(&MainHeap, kFontConversionBytes));
  sceFontSetAltCharacterCode(f.library, kAltCode);
}

void FontTerm(void) {
  FontState& f = GameFont;
  for (uint32_t i = 0; i < 2; ++i) report('H', sceFontClose(f.fonts[i]));
  report('I', sceFontDoneLib(f.library));
  if (f.conversion != nullptr) HeapFree(&MainHeap, f.conversion);
  f.conversion = nullptr;
  f.fonts[0] = f.fonts[1] = 0;
  f.library = 0;
}

void FontSetAtlas(uint8_t* atlas) { GameFont.atlas = atlas; }

// Clears only the bookkeeping; the old pixels stay in the atlas until new glyphs are rendered over
// them.
void FontCacheReset(void) {
  GlyphCache& c = GameGlyphs;
  for (GlyphEntry& entry : c.entries) entry.code = kGlyphEmpty;
  c.count = 0;
  c.cursor_x = c.row_top = c.row_bottom = 0;
}

const GlyphEntry* FontFindGlyph(uint32_t code) {
  for (const GlyphEntry& entry : GameGlyphs.entries) {
    if (entry.code == kGlyphEmpty) return nullptr;
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

int FontCacheGlyphs(const uint16_t* text) {
  GlyphCache& c = GameGlyphs;
  int added = 0;
  if (GameFont.atlas == nullptr) return 0;  // no atlas to render into
  for (; *text != 0 && c.count < kGlyphEntries; ++text) {
    const uint32_t code = *text;
    if (FontFindGlyph(code) != nullptr) continue;
    SceFontCharInfo info;
    const uint32_t font = font_of(code);
    // The 0 returned here also hides characters added earlier in this call, though they stay
    // cached.
    if (sceFontGetCharInfo(GameFont.fonts[font], code, &info) < 0) return 0;
    int32_t width = static_cast<int32_t>(info.bitmap_width);
    // The width is also the advance, so both spaces get fixed widths instead of their bitmap's.
    if (code == kIdeographicSpace) width = kIdeographicSpaceWidth;
    if (code == ' ') width = kSpaceWidth;
    const int32_t height = static_cast<int32_t>(info.bitmap_height);
    if (!place(width, height)) {
      c.count = kGlyphEntries + 1;  // full until the next reset
      break;
    }
    FontRasterise(c.cursor_x, c.row_top, code, font);
    GlyphEntry* entry = first_empty();
    *entry = {code, c.cursor_x, c.row_top, width, height, info.bitmap_left, info.bitmap_top};
    // Moved only after the entry has stored the cursor as the glyph's left edge.
    c.cursor_x += width;
    ++c.count;
    ++added;
  }
  return added;
}

int FontRasterise(int32_t x, int32_t y, uint32_t code, uint32_t font) {
  SceFontGlyphImage image;
  image.pixel_format = SCE_FONT_PIXEL_8BIT;
  // Positions are 26.6 fixed point, 64 units a pixel: x = 10 becomes 640.
  image.x_26_6 = x << 6;
  image.y_26_6 = y << 6;
  image.buffer_width = kFontAtlasWidth;
  image.buffer_height = kFontGlyphAreaHeight;
  image.bytes_per_line = kFontAtlasWidth;
  image.unused = 0;
  image.buffer = GameFont.atlas;
  return sceFontGetCharGlyphImage_Clip(GameFont.fonts[font & 1], code, &image, 0, 0, kFontAtlasWidth,
                                       kFontGlyphAreaHeight);
}

}  // extern "C"
