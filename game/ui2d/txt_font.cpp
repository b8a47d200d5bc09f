// The text manager's one font: a grid of 17 x 17 cells on 256 x 256 pages from the pack
// "font/1000" in texture slot 255, its glyph classes and sizes built from fixed ranges.
#include "core/base/heap.h"
#include "sdk/string.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"

namespace {

constexpr char kFontPack[] = "font/1000";
constexpr float kCell = 15.0f, kSpaceWidth = 8.0f, kPage = 256.0f;
constexpr uint32_t kColumns = 17;
constexpr uint32_t kSpaceFlags = 0x1000;

// The class of each glyph of the table; glyph flags are 0 but the space's (none are given).
uint32_t class_of(uint32_t g) {
  if (g == 0) return 1;
  if (g == 28) return 0;
  if (g <= 36 || g == 260) return 6;
  if (g <= 98) return 65 + (g - 37);  // the character's ASCII code
  if (g <= 178) return 3;
  if (g <= 259) return 4;
  return 5;
}

void free_font(uint32_t n) {
  TxtFont* font = GameTxt.fonts[n];
  if (font == nullptr) return;
  if (font->glyphs != nullptr) HeapFree(&MainHeap, font->glyphs);
  HeapFree(&MainHeap, font);
  GameTxt.fonts[n] = nullptr;
}

void release_pages(void) {
  if (TexFindSlot(kTxtFontSlot, 0) != nullptr) TexReleasePack(kTxtFontSlot);
}

}  // namespace

extern "C" {

void TxtFontRelease(uint32_t n) {
  if (n != 0) return;
  release_pages();
  free_font(0);
}

// Without the pack the font still lays texts out; its glyphs draw nothing.
void TxtFontLoad(uint32_t n) {
  if (n != 0) return;
  TxtFontRelease(0);
  TexLoadAndRegister(kFontPack, kTxtFontSlot);
  auto* font = static_cast<TxtFont*>(HeapAlloc(&MainHeap, sizeof(TxtFont)));
  auto* glyphs = static_cast<TxtGlyphInfo*>(HeapAlloc(&MainHeap, kTxtGlyphCount * sizeof(TxtGlyphInfo)));
  if (font == nullptr || glyphs == nullptr) {
    if (font != nullptr) HeapFree(&MainHeap, font);
    if (glyphs != nullptr) HeapFree(&MainHeap, glyphs);
    return;
  }
  memset(font, 0, sizeof *font);
  memset(glyphs, 0, kTxtGlyphCount * sizeof *glyphs);
  TxtFontHeader& h = font->header;
  h.kind = 1;
  h.count = kTxtGlyphCount;
  h.columns = h.rows = kColumns;
  h.per_page = kColumns * kColumns;
  h.page_width = h.page_height = kPage;
  h.cell_width = h.cell_height = kCell;
  h.cell_u = h.cell_v = 1.0f / static_cast<float>(kColumns);
  for (uint32_t g = 0; g < kTxtGlyphTable; ++g) {
    glyphs[g].glyph_class = class_of(g);
    glyphs[g].width = g == 0 ? kSpaceWidth : kCell;
    glyphs[g].height = kCell;
    glyphs[g].flags = g == 0 ? kSpaceFlags : 0;
  }
  font->valid = 1;
  font->glyphs = glyphs;
  GameTxt.fonts[0] = font;
}

// Codes past the table (1360 on) have no class or size: they draw nothing.
int TxtGlyph(const TxtFont* font, int32_t code, TxtGlyphInfo* info, float* uv) {
  memset(info, 0, sizeof *info);
  if (font == nullptr || font->glyphs == nullptr || code < 0 || code >= static_cast<int32_t>(kTxtGlyphTable) ||
      static_cast<uint32_t>(code) >= font->header.count) {
    return 0;
  }
  const TxtFontHeader& h = font->header;
  *info = font->glyphs[code];
  const uint32_t within = static_cast<uint32_t>(code) % h.per_page;
  uv[0] = static_cast<float>(within % h.columns) * h.cell_u;
  uv[1] = static_cast<float>(within / h.columns) * h.cell_v;
  uv[2] = uv[0] + info->width / h.page_width;
  uv[3] = uv[1] + info->height / h.page_height;
  return 1;
}

}  // extern "C"
