/*
 * Draws text through a system rasterizer when the HUD font yields no measurable capital. The UTF-8
 * text becomes UTF-16, is measured, rendered into a coverage buffer kept in the shared state, and
 * blended into the layer row by row. The rasterizer and its opened fonts are kept in that state
 * too, so later calls reuse them.
 */
#include <algorithm>

#include "talvok/overlay/hud_text.h"
#include "talvok/text/system_text.h"
#include "text/hud_text_state.h"

namespace talvok {
namespace {

constexpr int kRasterWidth = 1024;
constexpr int kRasterRows = 160;

TextRasterizer* rasterizer(HudTextState& state) {
  if (!state.rasterizer_tried) {
    // Set before the attempt, so a failed creation is remembered as null and not repeated at each
    // call.
    state.rasterizer_tried = true;
    state.rasterizer = make_system_text_rasterizer();
  }
  return state.rasterizer.get();
}

TextFont font_for(HudTextState& state, TextRasterizer& raster, int size, bool bold) {
  // The low bit holds the weight: size 20 gives 40 regular and 41 bold, so no two pairs collide.
  const int key = size * 2 + (bold ? 1 : 0);
  if (const auto found = state.raster_fonts.find(key); found != state.raster_fonts.end()) return found->second;
  const int weight = bold ? 700 : 600;
  const TextFont font = raster.open_font("Segoe UI", size, weight).value_or(raster.default_font(size, weight));
  state.raster_fonts.emplace(key, font);
  return font;
}

}  // namespace

// A bad byte yields one U+FFFD and only that byte is skipped, so decoding resumes at the next: C3
// followed by "A" gives U+FFFD and "A".
std::u16string utf8_to_utf16_replacing(const std::string& text) {
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                     : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    // The length test comes first, so a sequence cut off at the end never reads past the text.
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no characters either.
    const char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += static_cast<std::size_t>(length);
  }
  return out;
}

int hud_text_raster(const OverlaySurface& s, int x, int y, const std::string& text, u32 colour, int size, bool bold) {
  HudTextState& state = hud_text_state();
  TextRasterizer* raster = rasterizer(state);
  if (raster == nullptr || text.empty()) return 0;
  // Applies to the returned width as well: size 4 is measured and drawn as 6.
  size = std::clamp(size, 6, 120);
  const TextFont font = font_for(state, *raster, size, bold);
  const std::u16string wide = utf8_to_utf16_replacing(text);
  const int width = raster->measure(font, wide);
  if (s.pixels == nullptr) return width;
  // The rasterizer gives the ascent only: the cell's descent is taken as a quarter em, and the
  // rows above the em (GDI's internal leading) are left out as GDI's copy leaves them.
  const int ascent = raster->ascent(font);
  // With size 20 and ascent 22 the cell is 27 and the leading 7, so 20 rows are drawn and y is the
  // top of the em.
  const int cell = ascent + size / 4, leading = std::max(cell - size, 0);
  // Longer text is cut at the buffer's edge, yet the full measured width is returned.
  const int columns = std::min(width, kRasterWidth), rows = std::min(cell, kRasterRows);
  if (columns <= 0 || rows <= leading) return width;
  // Wipes the previous text's coverage, which would otherwise show through.
  state.raster.assign(static_cast<std::size_t>(kRasterWidth) * kRasterRows, 0);
  raster->render(font, wide, 0, 0, CoverageView{state.raster.data(), kRasterWidth, kRasterRows});
  const kelprun::u8* first = state.raster.data() + static_cast<std::size_t>(leading) * kRasterWidth;
  // One row at a time: the raster is wider than the text.
  for (int r = 0; r < rows - leading; ++r) {
    blend_coverage(s.pixels, s.width, s.height, first + static_cast<std::size_t>(r) * kRasterWidth, columns, 1, x,
                   y + r, colour);
  }
  s.mark(x, y, x + columns, y + rows - leading);
  return width;
}

}  // namespace talvok
