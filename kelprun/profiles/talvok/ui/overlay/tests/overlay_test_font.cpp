/*
 * Rasterizes glyphs through the system text rasterizer, turns their coverage into a PGF file in
 * memory and parses that back into a font. The spec builder writes each bitmap as rows of hex
 * digits and tracks the largest glyph size for the header. The parsed font is built on the first
 * call and shared by later ones. A missing rasterizer or a failed parse aborts the process.
 */
#include "overlay_test_font.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/pgf_builder.h"
#include "talvok/text/system_text.h"

namespace talvok::testing {
namespace {

constexpr int kPixelHeight = 14;

test_support::PgfSpec font_spec() {
  std::unique_ptr<TextRasterizer> raster = make_system_text_rasterizer();
  if (!raster) std::abort();
  const TextFont font = raster->default_font(kPixelHeight, 600);
  const int ascent = raster->ascent(font), rows = kPixelHeight + 6;
  test_support::PgfSpec spec;
  std::vector<char16_t> codes;
  for (char16_t c = 0x21; c < 0x7F; ++c) codes.push_back(c);
  codes.push_back(u'\u2194');
  codes.push_back(u'\u2195');
  u32 widest = 1, tallest = 1;
  for (const char16_t code : codes) {
    const std::u16string text(1, code);
    const int advance = raster->measure(font, text), columns = advance + 4;
    std::vector<u8> coverage(static_cast<std::size_t>(columns) * rows, 0);
    raster->render(font, text, 1, 0, CoverageView{coverage.data(), columns, rows});
    std::vector<std::string> lines;
    for (int y = 0; y < rows; ++y) {
      std::string line;
      // Coverage drops to 4 bits: 255 gives 'f', while anything below 16 gives '0' and so becomes
      // a blank '.'.
      for (int x = 0; x < columns; ++x) line += "0123456789abcdef"[coverage[y * columns + x] >> 4];
      std::replace(line.begin(), line.end(), '0', '.');
      lines.push_back(line);
    }
    // The -1 takes back the column of margin that the render call left before the glyph.
    test_support::PgfGlyphSpec glyph = test_support::pgf_glyph(code, lines, -1, ascent);
    glyph.advance = {advance * 64, rows * 64};
    widest = std::max(widest, glyph.width);
    tallest = std::max(tallest, glyph.height);
    spec.glyphs.push_back(glyph);
  }
  test_support::PgfGlyphSpec space;
  space.code = ' ';
  space.advance = {raster->measure(font, u" ") * 64, 0};
  // Space goes in front so the codes stay ascending, 0x20 before 0x21.
  spec.glyphs.insert(spec.glyphs.begin(), space);
  const i32 maxima[10] = {ascent * 64, -(rows - ascent) * 64, 64, rows * 64, 0, rows * 64,
                          static_cast<i32>(widest) * 64, rows * 64, rows * 64, rows * 64};
  std::copy(std::begin(maxima), std::end(maxima), spec.maxima);
  spec.max_bitmap_width = widest;
  spec.max_bitmap_height = tallest;
  return spec;
}

}  // namespace

const PgfFont& overlay_test_font() {
  static const PgfFont font = [] {
    const std::string file = test_support::build_pgf(font_spec());
    PgfFont parsed;
    if (!parse_pgf(parsed, {reinterpret_cast<const u8*>(file.data()), file.size()})) std::abort();
    return parsed;
  }();
  return font;
}

}  // namespace talvok::testing
