/*
 * Draws one glyph into an image buffer in guest memory by adding its values to what is already
 * there. read_glyph_image takes the guest's description of the buffer, and render_glyph decodes
 * the glyph, cuts it to the clip and the buffer, and spreads each pixel over two columns when the
 * x position is fractional. Each finished row goes to add_row, which packs it as four or eight
 * bits per pixel and saturates instead of wrapping.
 */
#include <algorithm>

#include "kelprun/runtime.h"
#include "talvok/font/glyph_render.h"

namespace talvok {

namespace {

constexpr i64 kWholeClip = 8192;  // what a negative clip width or height stands for

struct Span {
  i64 first;
  i64 end;  // not included
};

// Adds one row of glyph values into the buffer row at `row_address`: straight through a host
// pointer when the row's bytes all lie in RAM, else byte by byte through the accessors (video
// memory, and rows that leave guest memory).
void add_row(kelprun::GuestMemory& memory, u64 row_address, const u8* values, Span columns,
             bool four_bit) {
  // Needs a non-empty span. At four bits two columns share a byte, so columns 3 up to but not
  // including 8 touch bytes 1 to 3. The sums are 64-bit so that a row past the 32-bit address
  // space is noticed, not wrapped.
  const u64 first_byte = row_address + static_cast<u64>(four_bit ? columns.first / 2 : columns.first);
  const u64 last_byte = row_address + static_cast<u64>(four_bit ? (columns.end - 1) / 2 : columns.end - 1);
  u8* direct = nullptr;
  if (last_byte <= 0xFFFFFFFFu) {
    const u32 masked = static_cast<u32>(first_byte) & kelprun::GuestMemory::kAddressMask;
    if (masked >= kelprun::GuestMemory::kRamStart) {
      direct = memory.host_pointer(static_cast<u32>(first_byte), last_byte - first_byte + 1);
    }
  }
  for (i64 k = columns.first; k < columns.end; ++k) {
    const u32 value = values[k - columns.first];
    // Adding zero changes nothing, so empty pixels cost no memory access.
    if (value == 0) continue;
    const u64 byte = row_address + static_cast<u64>(four_bit ? k / 2 : k);
    u8* host = direct != nullptr ? direct + (byte - first_byte) : nullptr;
    // Bytes outside guest memory are skipped one by one; the rest of the row is still drawn.
    if (host == nullptr && (byte > 0xFFFFFFFFu || !memory.in_range(static_cast<u32>(byte), 1))) continue;
    const u32 old = host != nullptr ? *host : memory.load8(static_cast<u32>(byte));
    u32 updated;
    if (four_bit) {
      const u32 shift = (k & 1) != 0 ? 4 : 0;
      // Even columns use the low nibble, odd ones the high nibble. Adding 12 to an odd column of
      // 0x5A gives 5 + 12, held at 15, so the byte becomes 0xFA and its neighbour is kept.
      const u32 nibble = std::min((old >> shift & 0xF) + value, 15u);
      updated = (old & ~(0xFu << shift)) | nibble << shift;
    } else {
      updated = std::min(old + value, 255u);
    }
    if (host != nullptr) {
      *host = static_cast<u8>(updated);
    } else {
      memory.store8(static_cast<u32>(byte), updated);
    }
  }
}

}  // namespace

// Loads without checks, so the caller must have checked the range. The position is signed 26.6,
// and bytes 18 and 19 are not read.
GlyphImage read_glyph_image(const kelprun::Runtime& runtime, u32 address) {
  const kelprun::GuestMemory& m = runtime.memory;
  GlyphImage image;
  image.pixel_format = m.load32(address);
  image.x = static_cast<i32>(m.load32(address + 4));
  image.y = static_cast<i32>(m.load32(address + 8));
  image.buffer_width = m.load16(address + 12);
  image.buffer_height = m.load16(address + 14);
  image.bytes_per_line = m.load16(address + 16);
  image.buffer = m.load32(address + 20);
  return image;
}

void render_glyph(const PgfFont& font, kelprun::Runtime& runtime, const GlyphImage& image,
                  GlyphClip clip, u32 code, i32 alternate) {
  // Format 0 is four bits per pixel and format 2 is eight; others draw nothing.
  if (image.pixel_format != 0 && image.pixel_format != 2) return;
  const PgfGlyph* glyph = find_glyph(font, code, alternate);
  if (glyph == nullptr) return;
  const std::vector<u8> pixels = decode_glyph_bitmap(font, *glyph);
  if (pixels.empty()) return;
  const bool four_bit = image.pixel_format == 0;
  const i64 width = glyph->width;
  const i64 height = glyph->height;
  // The shift rounds down and the mask keeps the fraction between 0 and 63, also for negative
  // positions: 100 gives column 1 and 36/64, -10 gives column -1 and 54/64. For y only the whole
  // part is used.
  const i64 x0 = image.x >> 6;
  const i64 fx = image.x & 63;
  const i64 y0 = image.y >> 6;
  const i64 clip_x = std::max<i64>(clip.x, 0);
  const i64 clip_y = std::max<i64>(clip.y, 0);
  const i64 clip_w = clip.width < 0 ? kWholeClip : clip.width;
  const i64 clip_h = clip.height < 0 ? kWholeClip : clip.height;

  // Rows count from the glyph's top: with y0 at 5 and the clip starting at 8, drawing begins at
  // glyph row 3.
  const i64 row_first = std::max(clip_y, y0) - y0;
  const i64 row_end = std::min(clip_y + clip_h - y0, height);
  // Buffer columns k with glyph column k - x0 below this limit.
  const i64 column_limit = std::min(width + (fx != 0 ? 1 : 0), clip_x + clip_w - x0);
  Span columns{std::max(clip_x, x0), x0 + column_limit};
  // Only pixels inside the buffer are touched.
  columns.first = std::max<i64>(columns.first, 0);
  // Without this limit a glyph at the right edge would run on into the next line of the buffer.
  columns.end = std::min<i64>(columns.end, image.buffer_width);
  if (columns.first >= columns.end) return;
  // Stretches the glyph's 0 to 15 range to a full byte, as 15 * 17 is 255.
  const i64 scale = four_bit ? 1 : 17;
  std::vector<u8> row_values(static_cast<std::size_t>(columns.end - columns.first));

  for (i64 r = std::max<i64>(row_first, 0); r < row_end; ++r) {
    const i64 y = y0 + r;
    if (y < 0 || y >= image.buffer_height) continue;
    const u8* glyph_row = pixels.data() + r * width;
    for (i64 k = columns.first; k < columns.end; ++k) {
      const i64 c = k - x0;
      const i64 here = c >= 0 && c < width ? glyph_row[c] : 0;
      const i64 left = c - 1 >= 0 && c - 1 < width ? glyph_row[c - 1] : 0;
      // The first share rounds up and the second down, so a pixel split over two columns keeps its
      // total. A lone 15 at fraction 32 gives 8 in its own column and 7 in the next.
      const i64 value = (((64 - fx) * here * scale + 63) >> 6) + ((fx * left * scale) >> 6);
      row_values[static_cast<std::size_t>(k - columns.first)] = static_cast<u8>(std::min<i64>(value, 255));
    }
    const u64 row_address = static_cast<u64>(image.buffer) + static_cast<u64>(image.bytes_per_line) * static_cast<u64>(y);
    add_row(runtime.memory, row_address, row_values.data(), columns, four_bit);
  }
}

}  // namespace talvok
