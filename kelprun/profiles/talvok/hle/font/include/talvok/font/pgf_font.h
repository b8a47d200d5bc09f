#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

using kelprun::i32;
using kelprun::i64;
using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// n bits (at most 32) at bit position p of a little-endian bit stream; bytes past the end
// read as 0. Positions are 64-bit: a glyph pointer times 32 does not fit 32 bits.
u32 read_bits(std::span<const u8> data, u64 position, u32 n);

// One glyph's header and metrics (26.6 values), decoded once when the font is parsed.
struct PgfGlyph {
  u32 width = 0;
  u32 height = 0;
  i32 left = 0;
  i32 top = 0;
  u32 flags = 0;  // bits 0-1 orientation: 1 rows, 2 columns
  u32 shadow_flags = 0;
  u32 shadow_id = 0;
  i32 advance_h = 0;
  i32 advance_v = 0;
  i32 dimension_h = 0;
  i32 dimension_v = 0;
  i32 x_adjust_h = 0;
  i32 x_adjust_v = 0;
  i32 y_adjust_h = 0;
  i32 y_adjust_v = 0;
  u64 bitmap_offset = 0;  // byte offset of the run-length bitmap in the glyph data
};

using PgfMetricPair = std::pair<i32, i32>;  // h, v

// The header maxima, in the file's order (26.6).
struct PgfMaxima {
  i32 ascender = 0;
  i32 descender = 0;
  i32 left_x_adjust = 0;
  i32 base_y_adjust = 0;
  i32 min_centre_x_adjust = 0;
  i32 top_y_adjust = 0;
  i32 advance_h = 0;
  i32 advance_v = 0;
  i32 size_h = 0;
  i32 size_v = 0;
};

struct PgfFont {
  u32 revision = 0;
  u32 char_map_length = 0;
  u32 glyph_count = 0;
  u32 char_map_bits = 0;
  u32 char_pointer_bits = 0;
  u32 bits_per_pixel = 0;
  u32 h_size = 0;
  u32 v_size = 0;
  u32 h_resolution = 0;
  u32 v_resolution = 0;
  std::string font_name;
  u32 first_glyph = 0;
  PgfMaxima maxima;
  u32 max_bitmap_width = 0;
  u32 max_bitmap_height = 0;
  std::array<std::vector<PgfMetricPair>, 4> tables;  // dimension, x adjust, y adjust, advance
  u32 shadow_map_length = 0;
  u32 shadow_map_bits = 0;
  std::vector<u32> char_map;  // glyph index per entry; 0xFFFF where the file names none
  std::vector<PgfGlyph> glyphs;
  std::vector<u8> glyph_data;
  bool valid = false;
};

// Fills the font from a PGF file; true when the file is a valid font. Every offset read from
// the file is checked in 64-bit arithmetic against its size.
bool parse_pgf(PgfFont& font, std::span<const u8> bytes);

// The glyph of a code (and, when its index is out of range, of the alternate code; -1 for
// none), or nothing. A code below the first glyph has none, whatever the alternate.
const PgfGlyph* find_glyph(const PgfFont& font, u32 code, i32 alternate);

// The handheld's 60-byte character metrics, in field order.
struct CharInfo {
  u32 bitmap_width = 0;
  u32 bitmap_height = 0;
  i32 bitmap_left = 0;
  i32 bitmap_top = 0;
  i32 width = 0;
  i32 height = 0;
  i32 ascender = 0;
  i32 descender = 0;
  i32 bearing_h_x = 0;
  i32 bearing_h_y = 0;
  i32 bearing_v_x = 0;
  i32 bearing_v_y = 0;
  i32 advance_h = 0;
  i32 advance_v = 0;
  u16 shadow_flags = 0;
  u16 shadow_id = 0;
};
inline constexpr u32 kCharInfoBytes = 60;

CharInfo glyph_char_info(const PgfFont& font, u32 code, i32 alternate);

// The glyph's 4-bit intensities, width x height, row-major whatever the file's orientation;
// empty for an empty glyph or an orientation other than rows (1) or columns (2).
std::vector<u8> decode_glyph_bitmap(const PgfFont& font, const PgfGlyph& glyph);

// Font files are read whole: a file above this size is refused unread.
inline constexpr u64 kMaxFontFileBytes = u64{64} << 20;

}  // namespace talvok
