/*
 * Writes a PGF font as a byte string from a description. The glyphs are packed first, because
 * their positions decide the pointer values and the bit width needed to store them. The header is
 * then filled in, and the metric tables, shadow map, revision 3's compressed maps, char map, glyph
 * pointers and glyph data follow in that order. Raw changes and the cut act on the finished bytes.
 * The ready-made descriptions at the end feed the same builder.
 */
#include "support/pgf_builder.h"

#include <algorithm>
#include <cstring>

namespace test_support {

namespace {

// A bit stream in the file's order: bit i is bit i % 8 of byte i / 8.
class BitWriter {
 public:
  // Writes the low `bits` bits of the value, lowest first; higher bits are dropped. Putting 5 and
  // then 3 as 4-bit values gives the byte 0x35.
  void put(kelprun::u64 value, u32 bits) {
    for (u32 i = 0; i < bits; ++i) {
      if (position_ / 8 >= bytes_.size()) bytes_.push_back(0);
      if ((value >> i) & 1) bytes_[position_ / 8] |= static_cast<u8>(1u << (position_ % 8));
      ++position_;
    }
  }
  // Fills up with zeros and moves the position to the new end: 70 bits take 9 bytes, which become
  // 12 for a multiple of 4.
  void pad_to_bytes(std::size_t multiple) {
    position_ = (position_ + 7) / 8 * 8;
    bytes_.resize(position_ / 8);
    while (bytes_.size() % multiple != 0) bytes_.push_back(0);
    position_ = bytes_.size() * 8;
  }
  const std::vector<u8>& bytes() const { return bytes_; }

 private:
  std::vector<u8> bytes_;
  std::size_t position_ = 0;
};

// The fewest bits that hold the value, from 1 to 32: 7 needs 3 and 8 needs 4.
u32 bits_for(kelprun::u64 largest) {
  u32 bits = 1;
  while (bits < 32 && (largest >> bits) != 0) ++bits;
  return bits;
}

// Overwrites bytes already in the string, so the caller must have made it long enough.
void put_le(std::string& out, std::size_t offset, u32 value, u32 bytes) {
  for (u32 i = 0; i < bytes; ++i) out[offset + i] = static_cast<char>(value >> (8 * i));
}

// The values in the order the glyph stores them.
std::vector<u8> stored_order(const PgfGlyphSpec& g) {
  // Only 2 turns the pixels into columns: a 2 x 2 glyph 1 2 / 3 4 is stored as 1 3 2 4. Other
  // values keep the rows.
  if (g.orientation != 2) return g.pixels;
  std::vector<u8> out;
  for (u32 x = 0; x < g.width; ++x) {
    for (u32 y = 0; y < g.height; ++y) out.push_back(g.pixels[y * g.width + x]);
  }
  return out;
}

// Each group starts with a 4-bit code: 0 to 7 is a run of code + 1 equal values, given once; 8 to
// 15 is 16 - code literal values. In the mixed form 5 5 5 1 2 becomes 2 5, then 14 1 2.
void put_runs(BitWriter& w, const std::vector<u8>& values, PgfRunForm form) {
  std::size_t i = 0;
  const auto run_at = [&](std::size_t at) {
    std::size_t n = 1;
    while (at + n < values.size() && n < 8 && values[at + n] == values[at]) ++n;
    return n;
  };
  while (i < values.size()) {
    const std::size_t run = run_at(i);
    if (form == PgfRunForm::runs || (form == PgfRunForm::mixed && run >= 2)) {
      w.put(run - 1, 4);
      w.put(values[i], 4);
      i += run;
      continue;
    }
    // A mixed group stops before the next run of two or more. The first value is taken
    // unconditionally, so the loop moves on each time.
    std::size_t count = 0;
    while (i + count < values.size() && count < 8 &&
           (form == PgfRunForm::literals || count == 0 || run_at(i + count) < 2)) {
      ++count;
    }
    w.put(16 - count, 4);
    for (std::size_t k = 0; k < count; ++k) w.put(values[i + k], 4);
    i += count;
  }
}

// The choice between index and inline pair must match the flag glyph_bytes sets from the same
// optional, or a reader would lose its place in the bits.
void put_metric(BitWriter& w, std::pair<i32, i32> pair, const std::optional<u8>& index) {
  if (index) {
    w.put(*index, 8);
    return;
  }
  w.put(static_cast<u32>(pair.first), 32);
  w.put(static_cast<u32>(pair.second), 32);
}

// The fields up to the shadow id fill exactly 64 bits; the metrics and then the pixel runs follow
// without gaps.
std::vector<u8> glyph_bytes(const PgfGlyphSpec& g) {
  BitWriter w;
  const u32 flags = (g.orientation & 3) | (g.dimension_index ? 0x04 : 0) |
                    (g.x_adjust_index ? 0x08 : 0) | (g.y_adjust_index ? 0x10 : 0) |
                    (g.advance_index ? 0x20 : 0);
  w.put(0, 14);  // shadow offset
  w.put(g.width, 7);
  w.put(g.height, 7);
  // The offsets are 7-bit two's complement, so -1 is stored as 127.
  w.put(static_cast<u32>(g.left) & 0x7F, 7);
  w.put(static_cast<u32>(g.top) & 0x7F, 7);
  w.put(flags, 6);
  // The seven flag bits are split 2, 2 and 3 from the top; put() drops the bits above each part.
  w.put(g.shadow_flags >> 5, 2);
  w.put(g.shadow_flags >> 3, 2);
  w.put(g.shadow_flags, 3);
  w.put(g.shadow_id, 9);
  put_metric(w, g.dimension, g.dimension_index);
  put_metric(w, g.x_adjust, g.x_adjust_index);
  put_metric(w, g.y_adjust, g.y_adjust_index);
  put_metric(w, g.advance, g.advance_index);
  put_runs(w, stored_order(g), g.form);
  // Glyph pointers count 4-byte units, so each glyph has to end on such a boundary.
  w.pad_to_bytes(4);
  return w.bytes();
}

std::vector<u8> packed(const std::vector<u32>& values, u32 bits) {
  BitWriter w;
  for (const u32 v : values) w.put(v, bits);
  w.pad_to_bytes(4);
  return w.bytes();
}

}  // namespace

std::string build_pgf(const PgfSpec& spec, PgfLayout* layout) {
  u32 lowest = 0xFFFFFFFF, highest = 0;
  for (const auto& g : spec.glyphs) {
    lowest = std::min(lowest, g.code);
    highest = std::max(highest, g.code);
  }
  // Without glyphs the range becomes code 0 alone, giving a map of one entry that names no glyph.
  if (spec.glyphs.empty()) lowest = highest = 0;
  const u32 first = spec.first_glyph.value_or(lowest);
  const u32 map_length = spec.char_map_length.value_or(highest >= first ? highest - first + 1 : 0);
  const u32 glyph_count = static_cast<u32>(spec.glyphs.size());
  const u32 none = glyph_count + 1;  // a map entry that names no glyph
  std::vector<u32> char_map(map_length, none);
  for (u32 i = 0; i < glyph_count; ++i) {
    const u32 code = spec.glyphs[i].code;
    // A glyph outside the map is still written but cannot be found by its code. When two glyphs
    // share a code, the later one wins.
    if (code >= first && code - first < map_length) char_map[code - first] = i;
  }

  std::vector<u8> data;
  std::vector<u32> pointers;
  std::vector<std::size_t> offsets;
  for (const auto& g : spec.glyphs) {
    offsets.push_back(data.size());
    pointers.push_back(static_cast<u32>(data.size() / 4));
    const auto bytes = glyph_bytes(g);
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  const std::size_t last_start = offsets.empty() ? 0 : offsets.back();
  // Adds zeros after a short last glyph; longer data is left as it is.
  if (data.size() < last_start + spec.tail_bytes) data.resize(last_start + spec.tail_bytes);

  // The width must also fit the "no glyph" value: with 6 glyphs that is 7, so 3 bits.
  const u32 map_bits = spec.char_map_bits != 0 ? spec.char_map_bits : bits_for(none);
  // Glyph starts only grow, so the last pointer is the largest.
  const u32 pointer_bits = spec.char_pointer_bits != 0
                               ? spec.char_pointer_bits
                               : bits_for(pointers.empty() ? 1 : pointers.back());
  const std::size_t header = spec.revision == 3 ? 412 : 392;
  std::string out(header, '\0');
  put_le(out, 8, spec.revision, 4);
  put_le(out, 16, map_length, 4);
  put_le(out, 20, glyph_count, 4);
  put_le(out, 24, map_bits, 4);
  put_le(out, 28, pointer_bits, 4);
  put_le(out, 34, spec.bits_per_pixel, 1);
  put_le(out, 36, spec.h_size, 4);
  put_le(out, 40, spec.v_size, 4);
  put_le(out, 44, spec.h_resolution, 4);
  put_le(out, 48, spec.v_resolution, 4);
  // A longer name is cut to 63 bytes, which leaves a zero of the header's fill behind it.
  std::memcpy(out.data() + 53, spec.font_name.data(), std::min<std::size_t>(spec.font_name.size(), 63));
  put_le(out, 182, first, 2);
  for (int i = 0; i < 10; ++i) put_le(out, 212 + 4 * i, static_cast<u32>(spec.maxima[i]), 4);
  put_le(out, 252, spec.max_bitmap_width, 2);
  put_le(out, 254, spec.max_bitmap_height, 2);
  for (int t = 0; t < 4; ++t) put_le(out, 258 + t, static_cast<u32>(spec.tables[t].size()), 1);
  put_le(out, 364, spec.shadow_map_length, 4);
  put_le(out, 368, spec.shadow_map_bits, 4);
  if (spec.revision == 3) {
    put_le(out, 396, spec.compressed_map_lengths[0], 2);
    put_le(out, 404, spec.compressed_map_lengths[1], 2);
  }
  const auto append = [&](const std::vector<u8>& bytes) {
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  for (const auto& table : spec.tables) {
    for (const auto& [h, v] : table) {
      const std::size_t at = out.size();
      out.resize(at + 8);
      put_le(out, at, static_cast<u32>(h), 4);
      put_le(out, at + 4, static_cast<u32>(v), 4);
    }
  }
  append(packed(std::vector<u32>(spec.shadow_map_length, 0), std::max<u32>(spec.shadow_map_bits, 1)));
  if (spec.revision == 3) {
    out.append((static_cast<std::size_t>(spec.compressed_map_lengths[0]) + spec.compressed_map_lengths[1]) * 4, '\0');
  }
  // The part positions count from the start of the file, the glyph offsets from the start of the
  // glyph data. They describe the file before any cut.
  PgfLayout where;
  where.char_map = out.size();
  append(packed(char_map, map_bits));
  where.char_pointers = out.size();
  append(packed(pointers, pointer_bits));
  where.glyph_data = out.size();
  where.glyph_offsets = offsets;
  append(data);
  // Pokes come after all computed fields so that they override them, and before the cut, so their
  // offsets refer to the full file.
  for (const PgfPoke& poke : spec.pokes) put_le(out, poke.offset, poke.value, poke.bytes);
  if (spec.cut_to && *spec.cut_to < out.size()) out.resize(*spec.cut_to);
  if (layout != nullptr) *layout = where;
  return out;
}

// The width is taken from the first row, so all rows must be equally long.
PgfGlyphSpec pgf_glyph(u32 code, const std::vector<std::string>& rows, i32 left, i32 top) {
  PgfGlyphSpec g;
  g.code = code;
  g.height = static_cast<u32>(rows.size());
  g.width = rows.empty() ? 0 : static_cast<u32>(rows[0].size());
  g.left = left;
  g.top = top;
  for (const std::string& row : rows) {
    for (const char c : row) {
      // '.' is tested first because it also sorts below '9'.
      g.pixels.push_back(c == '.' ? 0 : c <= '9' ? static_cast<u8>(c - '0') : static_cast<u8>(c - 'a' + 10));
    }
  }
  // Metrics are in 1/64 pixel. A glyph 4 wide gets a dimension of 256 and an advance of 320, one
  // pixel more than its width.
  const i32 w64 = static_cast<i32>(g.width) * 64;
  const i32 h64 = static_cast<i32>(g.height) * 64;
  g.dimension = {w64, h64};
  g.x_adjust = {left * 64, left * 64};
  g.y_adjust = {top * 64, top * 64};
  g.advance = {(static_cast<i32>(g.width) + 1) * 64, h64};
  return g;
}

PgfSpec sample_pgf_spec() {
  PgfSpec spec;
  spec.glyphs.push_back(pgf_glyph('A', {".ff.", "f..f", "ffff", "f..f", "f..f"}, 0, 5));
  spec.glyphs.push_back(pgf_glyph('B', {"fff.", "f..f", "fff.", "f..f", "fff."}, 0, 5));
  spec.glyphs.push_back(pgf_glyph('H', {"8..8", "8..8", "8888", "8..8", "8..8"}, 1, 5));
  spec.glyphs.push_back(pgf_glyph('i', {"f", ".", "f", "f"}, 0, 4));
  PgfGlyphSpec kanji = pgf_glyph(0x795D, {"123456", "789abc", "deffff", "......", "111111", "fedcba"}, 0, 6);
  kanji.form = PgfRunForm::literals;
  spec.glyphs.push_back(kanji);
  PgfGlyphSpec space;
  space.code = 0x3000;
  space.advance = {10 * 64, 0};
  spec.glyphs.push_back(space);
  const i32 ascender = 6 * 64, descender = -2 * 64;
  const i32 maxima[10] = {ascender, descender, 64, 6 * 64, 0, 6 * 64, 7 * 64, 6 * 64, 6 * 64, 6 * 64};
  std::copy(std::begin(maxima), std::end(maxima), spec.maxima);
  spec.max_bitmap_width = 6;
  spec.max_bitmap_height = 6;
  return spec;
}

PgfSpec menu_page_pgf_spec() {
  std::vector<u32> codes;
  for (u32 c = 32; c < 127; ++c) codes.push_back(c);
  // The order does not matter: build_pgf finds the lowest and highest code itself.
  for (u32 c : {0xD7u, 0x25CBu, 0x25A1u, 0x25B3u, 0x2191u, 0x2193u, 0x2190u, 0x2192u, 0x2026u, 0x25B2u, 0x25BCu}) {
    codes.push_back(c);
  }
  PgfSpec spec;
  for (u32 code : codes) {
    std::vector<std::string> rows;
    if (code != ' ') {
      const u32 bits = code * 2654435761u;
      for (int y = 0; y < 8; ++y) {
        std::string row;
        for (int x = 0; x < 5; ++x) {
          // The 18 inner cells use bits 4 to 21 of the product, one bit each.
          const bool edge = y == 0 || y == 7 || x == 0 || x == 4;
          row += edge ? 'f' : ((bits >> ((y * 3 + x) % 32)) & 1) ? 'a' : '0';
        }
        rows.push_back(row);
      }
    }
    PgfGlyphSpec glyph = pgf_glyph(code, rows, 0, 9);
    // Replaces the advance derived from the width, which for the empty space glyph would be a
    // single pixel.
    glyph.advance = {6 * 64, 0};
    spec.glyphs.push_back(glyph);
  }
  const i32 maxima[10] = {9 * 64, -3 * 64, 64, 9 * 64, 0, 9 * 64, 12 * 64, 9 * 64, 9 * 64, 9 * 64};
  std::copy(std::begin(maxima), std::end(maxima), spec.maxima);
  spec.max_bitmap_width = 5;
  spec.max_bitmap_height = 8;
  return spec;
}

}  // namespace test_support
