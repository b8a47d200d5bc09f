/*
 * Writes a TGA picture: the 18-byte header, a zeroed id field, the colour map, then the pixels.
 * The rows are first gathered in file order, so the plain and the run-length paths both work on
 * one flat list.
 */
#include "talvok/asset_writer/tga_writer.h"

#include "talvok/asset_writer/byte_writer.h"

namespace talvok::asset_writer {

namespace {

void put_value(ByteWriter& out, u32 bytes, u32 value) {
  // Low byte first: 0x112233 in three bytes is 33 22 11.
  for (u32 i = 0; i < bytes; ++i) out.u8_(value >> (8 * i));
}

// Packets of up to 128 pixels: repeated when two or more values are equal, else raw.
void encode(ByteWriter& out, u32 bytes, const std::vector<u32>& values) {
  std::size_t i = 0;
  while (i < values.size()) {
    std::size_t same = 1;
    while (i + same < values.size() && same < 128 && values[i + same] == values[i]) ++same;
    if (same >= 2) {
      // The top bit marks a repeat and the low seven hold the length minus one, so 128 fits.
      out.u8_(0x80 | static_cast<u32>(same - 1));
      put_value(out, bytes, values[i]);
      i += same;
      continue;
    }
    std::size_t raw = 1;
    // A raw packet stops before the next equal pair, leaving it to a repeat packet. A A A B C C
    // becomes 0x82 A, 0x00 B, 0x81 C.
    while (i + raw < values.size() && raw < 128 &&
           (i + raw + 1 >= values.size() || values[i + raw] != values[i + raw + 1])) {
      ++raw;
    }
    out.u8_(static_cast<u32>(raw - 1));
    for (std::size_t k = 0; k < raw; ++k) put_value(out, bytes, values[i + k]);
    i += raw;
  }
}

}  // namespace

std::vector<u8> write_tga(const TgaPicture& picture) {
  ByteWriter out;
  out.u8_(picture.id_length);
  out.u8_(picture.colour_map.empty() ? 0 : 1);
  out.u8_(picture.image_type);
  out.u16_(0);
  out.u16_(static_cast<u32>(picture.colour_map.size()));
  out.u8_(picture.colour_map.empty() ? 0 : picture.map_bits);
  out.u16_(0);
  out.u16_(0);
  out.u16_(picture.width);
  out.u16_(picture.height);
  out.u8_(picture.depth);
  out.u8_(picture.top_down ? 0x20 : 0);
  out.zeros(picture.id_length);
  for (const u32 entry : picture.colour_map) put_value(out, picture.map_bits / 8, entry);
  std::vector<u32> ordered;
  for (u32 i = 0; i < picture.height; ++i) {
    // Bottom-up files start with the last row: height 3 gives rows 2, 1, 0.
    const u32 y = picture.top_down ? i : picture.height - 1u - i;
    ordered.insert(ordered.end(), picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width,
                   picture.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * picture.width);
  }
  // Rounds up to whole bytes, so 15-bit pixels take two.
  const u32 bytes = (picture.depth + 7u) / 8;
  // Types 9 and up are the run-length encoded ones.
  if (picture.image_type >= 9) {
    encode(out, bytes, ordered);
  } else {
    for (const u32 value : ordered) put_value(out, bytes, value);
  }
  return out.take();
}

}  // namespace talvok::asset_writer
