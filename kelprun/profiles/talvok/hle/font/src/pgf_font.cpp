/*
 * Parses a PGF font file into a PgfFont. The header is read first and its limits checked, then the
 * sizes of the sections are added up to find where the glyph data starts, and only then are the
 * metric tables, the char map and the glyph headers read. Glyph headers and both maps are
 * bit-packed and go through read_bits. Bitmaps are not decoded here; a glyph just keeps the byte
 * offset of its bitmap within glyph_data.
 */
#include <algorithm>
#include <cstring>
#include <string_view>
#include <tuple>

#include "talvok/font/pgf_font.h"

namespace talvok {

namespace {

constexpr u64 kRevision2HeaderBytes = 392;
constexpr u64 kRevision3HeaderBytes = 412;
constexpr u32 kMaxMapLength = 0x100000;
constexpr u32 kMaxShadowMapLength = 0x10000;
constexpr u32 kMaxBitsPerEntry = 32;
// A glyph header this close to the end of the glyph data is not read.
constexpr u64 kGlyphTailBits = 1024;

u32 le32(std::span<const u8> bytes, std::size_t offset) {
  return static_cast<u32>(bytes[offset]) | static_cast<u32>(bytes[offset + 1]) << 8 |
         static_cast<u32>(bytes[offset + 2]) << 16 | static_cast<u32>(bytes[offset + 3]) << 24;
}

u32 le16(std::span<const u8> bytes, std::size_t offset) {
  return static_cast<u32>(bytes[offset]) | static_cast<u32>(bytes[offset + 1]) << 8;
}

// Bytes of a bit-packed map of `length` entries, padded to whole 32-bit words.
u64 map_bytes(u64 length, u64 bits) { return (length * bits + 31) / 32 * 4; }

// Fonts whose table index 0 means "from the bitmap" for dimension and adjusts.
bool index_zero_from_bitmap(std::string_view name) {
  constexpr std::string_view kNames[] = {"Liberation Sans", "Liberation Serif", "Sazanami",
                                         "UnDotum", "Microsoft YaHei"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// Does no size checks of its own: the caller must pass at least the 392 bytes of the smaller
// header.
void read_header(PgfFont& font, std::span<const u8> bytes) {
  font.revision = le32(bytes, 8);
  font.char_map_length = le32(bytes, 16);
  font.glyph_count = le32(bytes, 20);
  font.char_map_bits = le32(bytes, 24);
  font.char_pointer_bits = le32(bytes, 28);
  font.bits_per_pixel = bytes[34];
  font.h_size = le32(bytes, 36);
  font.v_size = le32(bytes, 40);
  font.h_resolution = le32(bytes, 44);
  font.v_resolution = le32(bytes, 48);
  const char* name = reinterpret_cast<const char*>(bytes.data() + 53);
  // A name that fills its 64 bytes has no terminator, hence the bounded length.
  font.font_name.assign(name, strnlen(name, 64));
  font.first_glyph = le16(bytes, 182);
  // The ten maxima are written through a pointer to the first one, so their order in the struct
  // has to follow the file.
  i32* maxima = &font.maxima.ascender;
  for (std::size_t i = 0; i < 10; ++i) maxima[i] = static_cast<i32>(le32(bytes, 212 + 4 * i));
  font.max_bitmap_width = le16(bytes, 252);
  font.max_bitmap_height = le16(bytes, 254);
  font.shadow_map_length = le32(bytes, 364);
  font.shadow_map_bits = le32(bytes, 368);
}

// Runs before any section size is computed. The caps keep the products of length and bit width
// small in 64 bits, and no entry is wider than the 32 bits read_bits can return. A map with
// entries but zero bits per entry is refused.
bool header_limits_hold(const PgfFont& font) {
  if (font.glyph_count > kMaxMapLength || font.char_map_length > kMaxMapLength) return false;
  if (font.shadow_map_length > kMaxShadowMapLength) return false;
  for (const u32 bits : {font.char_map_bits, font.char_pointer_bits, font.shadow_map_bits}) {
    if (bits > kMaxBitsPerEntry) return false;
  }
  if (font.char_map_length != 0 && font.char_map_bits == 0) return false;
  if (font.glyph_count != 0 && font.char_pointer_bits == 0) return false;
  if (font.shadow_map_length != 0 && font.shadow_map_bits == 0) return false;
  return true;
}

// One metric pair: a table index (flag set) or two inline 32-bit values.
PgfMetricPair read_metric(const PgfFont& font, std::span<const u8> data, u64& bit, bool indexed,
                          std::size_t table, bool zero_from_bitmap, PgfMetricPair from_bitmap) {
  // Moves bit past what it read, 64 bits for inline values or 8 for an index, so the next metric
  // starts at the right place.
  if (!indexed) {
    const i32 h = static_cast<i32>(read_bits(data, bit, 32));
    const i32 v = static_cast<i32>(read_bits(data, bit + 32, 32));
    bit += 64;
    return {h, v};
  }
  const u32 index = read_bits(data, bit, 8);
  bit += 8;
  if (index == 0 && zero_from_bitmap) return from_bitmap;
  const auto& entries = font.tables[table];
  // An index past the table gives zeros instead of failing the font.
  return index < entries.size() ? entries[index] : PgfMetricPair{0, 0};
}

// Two's complement in 7 bits: 63 stays 63, 64 becomes -64 and 127 becomes -1.
i32 signed7(u32 value) { return value > 63 ? static_cast<i32>(value) - 128 : static_cast<i32>(value); }

// The fixed part takes 64 bits from start, then come dimension, x adjust, y adjust and advance.
// Their lengths vary with the flags, so the four read_metric calls must stay in this order. With
// all four indexed the bitmap begins 64 + 4 * 8 = 96 bits, or 12 bytes, after start.
PgfGlyph read_glyph(const PgfFont& font, std::span<const u8> data, u64 start, bool zero_rule) {
  PgfGlyph g;
  g.width = read_bits(data, start + 14, 7);
  g.height = read_bits(data, start + 21, 7);
  g.left = signed7(read_bits(data, start + 28, 7));
  g.top = signed7(read_bits(data, start + 35, 7));
  g.flags = read_bits(data, start + 42, 6);
  g.shadow_flags = read_bits(data, start + 48, 2) << 5 | read_bits(data, start + 50, 2) << 3 |
                   read_bits(data, start + 52, 3);
  g.shadow_id = read_bits(data, start + 55, 9);
  u64 bit = start + 64;
  const i32 w64 = static_cast<i32>(g.width) * 64;
  const i32 h64 = static_cast<i32>(g.height) * 64;
  const auto dimension =
      read_metric(font, data, bit, (g.flags & 0x04) != 0, 0, zero_rule, {w64, h64});
  const auto x_adjust =
      read_metric(font, data, bit, (g.flags & 0x08) != 0, 1, zero_rule, {g.left * 64, g.left * 64});
  const auto y_adjust =
      read_metric(font, data, bit, (g.flags & 0x10) != 0, 2, zero_rule, {g.top * 64, g.top * 64});
  // Advance takes no part in the zero rule: its index 0 is an ordinary table entry in every font.
  const auto advance = read_metric(font, data, bit, (g.flags & 0x20) != 0, 3, false, {0, 0});
  std::tie(g.dimension_h, g.dimension_v) = dimension;
  std::tie(g.x_adjust_h, g.x_adjust_v) = x_adjust;
  std::tie(g.y_adjust_h, g.y_adjust_v) = y_adjust;
  std::tie(g.advance_h, g.advance_v) = advance;
  // Exact, because start is a multiple of 32 and the parts read since are whole bytes.
  g.bitmap_offset = bit / 8;
  return g;
}

}  // namespace

// Reads n bits, lowest first, from the 32-bit word that holds position and the word after it. The
// shift is at most 31, so up to 32 bits always fit in the 64 loaded. Position 37 loads from byte 4
// and shifts by 5. Bytes past the end read as 0.
u32 read_bits(std::span<const u8> data, u64 position, u32 n) {
  const u64 byte = position / 32 * 4;
  u64 pair = 0;
  if (byte < data.size() && data.size() - byte >= 8) {
    std::memcpy(&pair, data.data() + byte, 8);  // the host is little-endian like the file
  } else {
    for (u64 i = 0; i < 8 && byte + i < data.size(); ++i) {
      pair |= static_cast<u64>(data[byte + i]) << (8 * i);
    }
  }
  const u64 mask = n >= 32 ? 0xFFFFFFFFu : (u64{1} << n) - 1;
  return static_cast<u32>((pair >> (position % 32)) & mask);
}

// Clears the font first and sets valid as the last step, so after a false return the font may hold
// header fields but no glyphs.
bool parse_pgf(PgfFont& font, std::span<const u8> bytes) {
  font = PgfFont{};
  if (bytes.size() < kRevision2HeaderBytes) return false;
  read_header(font, bytes);
  const u64 header = font.revision == 3 ? kRevision3HeaderBytes : kRevision2HeaderBytes;
  if (bytes.size() < header || !header_limits_hold(font)) return false;

  u64 table_lengths[4];
  // Each length is a single byte, so a table has at most 255 entries of two 32-bit values.
  for (std::size_t i = 0; i < 4; ++i) table_lengths[i] = bytes[258 + i];
  const u64 compressed_maps =
      font.revision == 3 ? (u64{le16(bytes, 396)} + le16(bytes, 404)) * 4 : 0;
  const u64 tables_bytes = (table_lengths[0] + table_lengths[1] + table_lengths[2] + table_lengths[3]) * 8;
  // A map of 100 entries at 13 bits is 1300 bits, rounded up to 41 words or 164 bytes.
  const u64 shadow_bytes = map_bytes(font.shadow_map_length, font.shadow_map_bits);
  const u64 char_map_bytes = map_bytes(font.char_map_length, font.char_map_bits);
  const u64 pointer_bytes = map_bytes(font.glyph_count, font.char_pointer_bits);
  const u64 data_start =
      header + tables_bytes + shadow_bytes + compressed_maps + char_map_bytes + pointer_bytes;
  // This one check covers the table and map reads below, since those sections all end at
  // data_start.
  if (data_start >= bytes.size()) return false;  // no glyph data remains

  u64 at = header;
  for (std::size_t t = 0; t < 4; ++t) {
    font.tables[t].resize(table_lengths[t]);
    for (auto& [h, v] : font.tables[t]) {
      h = static_cast<i32>(le32(bytes, at));
      v = static_cast<i32>(le32(bytes, at + 4));
      at += 8;
    }
  }
  // The shadow map and the compressed maps are stepped over, not read.
  const u64 char_map_start = at + shadow_bytes + compressed_maps;
  const u64 pointer_start = char_map_start + char_map_bytes;

  font.char_map.resize(font.char_map_length);
  for (u64 i = 0; i < font.char_map_length; ++i) {
    const u32 index = read_bits(bytes, char_map_start * 8 + i * font.char_map_bits, font.char_map_bits);
    font.char_map[i] = index < font.glyph_count ? index : 0xFFFF;
  }

  font.glyph_data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(data_start), bytes.end());
  const u64 data_bits = static_cast<u64>(font.glyph_data.size()) * 8;
  const bool zero_rule = index_zero_from_bitmap(font.font_name);
  font.glyphs.resize(font.glyph_count);
  for (u64 i = 0; i < font.glyph_count; ++i) {
    const u64 pointer =
        read_bits(bytes, pointer_start * 8 + i * font.char_pointer_bits, font.char_pointer_bits);
    // Glyph pointers count 32-bit words: pointer 5 is bit 160, or byte 20 of the glyph data.
    const u64 start = pointer * 32;
    // A glyph that is passed over keeps its default-made entry, so the indexes of the others don't
    // shift. The longest glyph header is 64 + 4 * 64 = 320 bits and fits within this margin.
    if (start + kGlyphTailBits > data_bits) continue;
    font.glyphs[i] = read_glyph(font, font.glyph_data, start, zero_rule);
  }
  font.valid = true;
  return true;
}

}  // namespace talvok
