/*
 * Looks up glyphs in a parsed font, reports their metrics and unpacks their bitmaps. A code
 * becomes an index through the char map, and the index picks the glyph; glyph_char_info and the
 * drawing code both start from find_glyph. The pointer it returns points into the font's own glyph
 * list, so it lasts only as long as that list is unchanged.
 */
#include "talvok/font/pgf_font.h"

namespace talvok {

namespace {

// The glyph index of a code, or nothing below the first glyph. Past the char map's end the
// offset itself is the index.
std::optional<u64> glyph_index(const PgfFont& font, u64 code) {
  if (code < font.first_glyph) return std::nullopt;
  const u64 k = code - font.first_glyph;
  return k < font.char_map.size() ? font.char_map[k] : k;
}

}  // namespace

// The alternate is tried when the code's index lies past the glyph list. A code below the first
// glyph gives null even with an alternate, and a negative alternate means there is none.
const PgfGlyph* find_glyph(const PgfFont& font, u32 code, i32 alternate) {
  const auto index = glyph_index(font, code);
  if (!index) return nullptr;
  if (*index < font.glyphs.size()) return &font.glyphs[*index];
  if (alternate < 0) return nullptr;
  const auto fallback = glyph_index(font, static_cast<u32>(alternate));
  if (!fallback || *fallback >= font.glyphs.size()) return nullptr;
  return &font.glyphs[*fallback];
}

CharInfo glyph_char_info(const PgfFont& font, u32 code, i32 alternate) {
  const PgfGlyph* g = find_glyph(font, code, alternate);
  if (g == nullptr) return {};
  CharInfo info;
  info.bitmap_width = g->width;
  info.bitmap_height = g->height;
  info.bitmap_left = g->left;
  info.bitmap_top = g->top;
  info.width = g->dimension_h;
  info.height = g->dimension_v;
  info.ascender = g->y_adjust_h;
  // Subtracts as unsigned so that extreme values from the file wrap instead of overflowing: 640 -
  // 768 gives -128.
  info.descender = static_cast<i32>(static_cast<u32>(g->y_adjust_h) - static_cast<u32>(g->dimension_v));
  info.bearing_h_x = g->x_adjust_h;
  info.bearing_h_y = g->y_adjust_h;
  info.bearing_v_x = g->x_adjust_v;
  info.bearing_v_y = g->y_adjust_v;
  info.advance_h = g->advance_h;
  info.advance_v = g->advance_v;
  info.shadow_flags = static_cast<u16>(g->shadow_flags);
  info.shadow_id = static_cast<u16>(g->shadow_id);
  return info;
}

std::vector<u8> decode_glyph_bitmap(const PgfFont& font, const PgfGlyph& glyph) {
  const u32 orientation = glyph.flags & 3;
  if (glyph.width == 0 || glyph.height == 0 || (orientation != 1 && orientation != 2)) return {};
  const u64 count = static_cast<u64>(glyph.width) * glyph.height;
  std::vector<u8> pixels(count);
  const std::span<const u8> data(font.glyph_data);
  const u64 end_bits = static_cast<u64>(data.size()) * 8;
  u64 bit = glyph.bitmap_offset * 8;
  u64 filled = 0;
  const auto put = [&](u32 value) {
    // Orientation 1 stores rows, 2 stores columns. In a 4 x 3 glyph stored by columns, value 5
    // goes to (5 % 3) * 4 + 5 / 3 = 9, which is row 2, column 1.
    const u64 at = orientation == 1 ? filled
                                    : (filled % glyph.height) * glyph.width + filled / glyph.height;
    pixels[at] = static_cast<u8>(value);
    ++filled;
  };
  // The bit <= end_bits test must come before the subtraction, which is unsigned. If the data ends
  // early the remaining pixels stay 0.
  while (filled < count && bit <= end_bits && end_bits - bit >= 8) {
    const u32 n = read_bits(data, bit, 4);
    bit += 4;
    // Above 7 the code announces 16 - n separate values, otherwise one value repeated n + 1 times:
    // 13 is followed by 3 values, 2 repeats the next one 3 times.
    if (n > 7) {
      for (u32 i = 0; i < 16 - n && filled < count; ++i, bit += 4) put(read_bits(data, bit, 4));
    } else {
      const u32 value = read_bits(data, bit, 4);
      bit += 4;
      for (u32 i = 0; i <= n && filled < count; ++i) put(value);
    }
  }
  return pixels;
}

}  // namespace talvok
