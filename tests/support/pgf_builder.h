#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/types.h"

// PGF font files written from a description, for the font tests. The fonts and their bitmaps
// are the tests' own.
namespace test_support {

using kelprun::i32;
using kelprun::u32;
using kelprun::u8;

// How a glyph's 4-bit values are run-length coded.
enum class PgfRunForm {
  mixed,     // runs of 2 to 8 equal values, literals (1 to 8) between them
  runs,      // every value in runs (a single value is a run of one)
  literals,  // literal groups only
};

struct PgfGlyphSpec {
  u32 code = 0;
  u32 width = 0;
  u32 height = 0;
  i32 left = 0;  // -64 to 63
  i32 top = 0;
  u32 orientation = 1;      // 1 rows, 2 columns (any value is written as given)
  std::vector<u8> pixels;   // width x height values 0..15, row-major
  PgfRunForm form = PgfRunForm::mixed;
  // Metric pairs (h, v) written inline, or as an index into the font's table when set.
  std::pair<i32, i32> dimension{0, 0};
  std::pair<i32, i32> x_adjust{0, 0};
  std::pair<i32, i32> y_adjust{0, 0};
  std::pair<i32, i32> advance{0, 0};
  std::optional<u8> dimension_index;
  std::optional<u8> x_adjust_index;
  std::optional<u8> y_adjust_index;
  std::optional<u8> advance_index;
  u32 shadow_flags = 0;  // 7 bits
  u32 shadow_id = 0;     // 9 bits
};

// A header field changed after the file is written: the raw mode for malformed files.
struct PgfPoke {
  std::size_t offset;
  u32 value;
  u32 bytes = 4;  // 1, 2 or 4
};

struct PgfSpec {
  u32 revision = 2;  // 3 adds the compressed char maps
  std::string font_name = "Builder Sans";
  u32 bits_per_pixel = 4;
  u32 h_size = 640, v_size = 640, h_resolution = 8192, v_resolution = 8192;
  // The first glyph's code; the lowest glyph code when unset.
  std::optional<u32> first_glyph;
  // Entries of the char map; from the first glyph to the highest code when unset.
  std::optional<u32> char_map_length;
  // Bits per entry; the fewest that hold the values when 0.
  u32 char_map_bits = 0;
  u32 char_pointer_bits = 0;
  i32 maxima[10] = {};  // ascender, descender, ..., size v (26.6)
  u32 max_bitmap_width = 0, max_bitmap_height = 0;
  std::vector<std::pair<i32, i32>> tables[4];  // dimension, x adjust, y adjust, advance
  u32 shadow_map_length = 0, shadow_map_bits = 0;
  u32 compressed_map_lengths[2] = {0, 0};  // revision 3
  std::vector<PgfGlyphSpec> glyphs;  // glyph index = position
  // Bytes of glyph data after the last glyph's start (at least 128, so every glyph is read).
  u32 tail_bytes = 128;
  std::vector<PgfPoke> pokes;
  std::optional<std::size_t> cut_to;  // keep only the first bytes
};

// Where the parts of a written file begin.
struct PgfLayout {
  std::size_t char_map = 0;
  std::size_t char_pointers = 0;
  std::size_t glyph_data = 0;
  std::vector<std::size_t> glyph_offsets;  // in the glyph data
};

std::string build_pgf(const PgfSpec& spec, PgfLayout* layout = nullptr);

// A glyph whose pixels come from text rows: '.' is 0, '1'-'9' and 'a'-'f' the values.
PgfGlyphSpec pgf_glyph(u32 code, const std::vector<std::string>& rows, i32 left = 0, i32 top = 0);

// A small ready font: 'A', 'B', 'H', 'i', U+795D and U+3000 (advance only), maxima set.
PgfSpec sample_pgf_spec();

// The host menu pages' font: 6-pixel advances, every glyph a box with a pattern of its code
// inside, for every printable ASCII character and the marks the pages use.
PgfSpec menu_page_pgf_spec();

}  // namespace test_support
