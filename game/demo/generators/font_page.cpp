/*
 * Draws the font's glyphs onto one indexed page and packs it with its palette. Each glyph's code
 * picks its cell, the column by remainder and the row by quotient, and two passes set shadow and
 * ink pixels.
 */
#include "font_page.h"

#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"

namespace talvok::demo {
namespace {

namespace aw = talvok::asset_writer;

constexpr int kSide = 256;
constexpr int kCells = 17;
constexpr int kScale = 2;
constexpr int kInset = 2;  // centres the 10-pixel glyph in the 15-pixel cell
enum : kelprun::u8 { kClear = 0, kInk = 1, kShadow = 2 };

// The first pixel of a cell: the text manager samples from cell * 256 / 17.
int cell_origin(int cell) { return (cell * kSide + kCells - 1) / kCells; }

// Only the ink and shadow entries get a colour; the others stay zero in all four bytes.
aw::GimPlane palette() {
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = 256;
  std::vector<kelprun::u8> colours(256 * 4, 0);
  const kelprun::u8 ink[4] = {255, 255, 255, 255}, shadow[4] = {16, 16, 40, 200};
  for (int i = 0; i < 4; ++i) {
    colours[kInk * 4 + i] = ink[i];
    colours[kShadow * 4 + i] = shadow[i];
  }
  plane.pixels = {colours};
  return plane;
}

}  // namespace

std::vector<kelprun::u8> font_pack(const GlyphTable& glyphs) {
  std::vector<kelprun::u8> pixels(kSide * kSide, kClear);
  for (const auto& [character, glyph] : glyphs) {
    const int code = glyph_code(character);
    // For example 'A' has code 37, column 3 of row 2, so it starts at x 46 + 2 = 48 and y 31.
    // Downwards there is no inset: 14 rows and the shadow's one fill a 15-pixel cell.
    const int x0 = cell_origin(code % kCells) + kInset, y0 = cell_origin(code / kCells);
    const auto put = [&](int dx, int dy, kelprun::u8 index) {
      kelprun::u8& pixel = pixels[(y0 + dy) * kSide + x0 + dx];
      // Ink is kept, so a shadow shows only beside the strokes.
      if (pixel != kInk) pixel = index;
    };
    for_each_ink(glyph, kScale, [&](int x, int y) { put(x + 1, y + 1, kShadow); });
    for_each_ink(glyph, kScale, [&](int x, int y) { put(x, y, kInk); });
  }
  aw::GimPlane page;
  page.format = 5;
  page.width = kSide;
  page.height = kSide;
  page.pixels = {pixels};
  return aw::write_ttd({{"page0", aw::write_gim({{page, palette(), {}}})}});
}

}  // namespace talvok::demo
