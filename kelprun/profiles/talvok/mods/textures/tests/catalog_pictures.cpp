/*
 * Builds one picture in the two forms a lookup has to match: the file form from the disc and the
 * form the GE reads from memory. disc_picture makes indices and colours from a seed, tim2_of and
 * ttd_of wrap them as files, and ge_texture_of pads, packs, optionally swizzles and decodes the
 * same data. Both packers put the even column in the low nibble, and that agreement is what lets
 * 4-bit pictures match.
 */
#include "catalog_pictures.h"

#include "talvok/asset_writer/tim2_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/texture_mods/texture_catalog.h"

namespace talvok::test {

using kelprun::u32;
using kelprun::u8;

DiscPicture disc_picture(const std::string& name, int bits, int width, int height, int colours, u32 seed) {
  DiscPicture p{name, bits, width, height, {}, {}};
  for (int i = 0; i < width * height; ++i) {
    // The unsigned products wrap, so an index depends only on its position, the seed and the
    // number of colours. Equal arguments give equal pictures.
    u32 x = static_cast<u32>(i) * 0x9E3779B1u + seed * 0x85EBCA77u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    p.indices.push_back(static_cast<u8>(x % static_cast<u32>(colours)));
  }
  for (int k = 0; k < colours; ++k) {
    // The low byte alone keeps the colours distinct: 29 is odd, so k * 29 + 7 doesn't repeat
    // modulo 256 for up to 256 colours.
    p.palette.push_back(0xFF000000u | static_cast<u32>((k * 53 + seed * 31) & 0xFF) << 16 |
                        static_cast<u32>((k * 97 + seed) & 0xFF) << 8 | static_cast<u32>((k * 29 + 7) & 0xFF));
  }
  return p;
}

std::vector<u8> tim2_of(const DiscPicture& p) {
  asset_writer::Tim2Picture t;
  t.image_type = p.bits == 4 ? 4 : 5;
  t.width = static_cast<kelprun::u16>(p.width);
  t.height = static_cast<kelprun::u16>(p.height);
  // An odd width rounds up to a whole byte, so 29 columns take 15 bytes.
  const int row = p.bits == 4 ? (p.width + 1) / 2 : p.width;
  std::vector<u8> level(static_cast<std::size_t>(row) * p.height, 0);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const u8 i = p.indices[static_cast<std::size_t>(y) * p.width + x];
      // The index is not masked here, so a 4-bit picture needs at most 16 colours. Indices 3 and
      // 10 pack to 0xA3.
      if (p.bits == 8) level[y * row + x] = i;
      else level[y * row + x / 2] |= static_cast<u8>(x % 2 == 0 ? i : i << 4);
    }
  }
  t.levels = {level};
  t.palette_type = 3;
  t.colours = static_cast<kelprun::u16>(p.palette.size());
  for (const u32 c : p.palette) {
    for (int b = 0; b < 4; ++b) t.palette.push_back(static_cast<u8>(c >> (8 * b)));
  }
  return asset_writer::write_tim2({t});
}

std::vector<u8> ttd_of(const std::vector<DiscPicture>& pictures) {
  std::vector<asset_writer::TtdEntry> entries;
  for (const DiscPicture& p : pictures) entries.push_back({p.name, tim2_of(p)});
  return asset_writer::write_ttd(entries);
}

GeTexture ge_texture_of(const DiscPicture& p, int width, int height, u32 address, bool swizzled) {
  GeTexture t;
  const u32 stride = static_cast<u32>(p.bits == 4 ? width / 2 : width);
  std::vector<u8> linear(static_cast<std::size_t>(stride) * height, 0);
  t.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  const bool full = p.palette.size() == 256;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const u8 i = x < p.width && y < p.height ? p.indices[static_cast<std::size_t>(y) * p.width + x] : 1;
      if (p.bits == 8) linear[y * stride + x] = i;
      else linear[y * stride + x / 2] |= static_cast<u8>(x % 2 == 0 ? i & 0xF : (i & 0xF) << 4);
      // With 256 colours, index 8 takes colour 16 and the other way round.
      const u8 colour = full ? swap_index_bits_3_and_4(i) : i;
      t.pixels[static_cast<std::size_t>(y) * width + x] = colour < p.palette.size() ? p.palette[colour] : 0;
    }
  }
  t.bytes = linear;
  if (swizzled && stride >= 16) {
    // 16-byte by 8-row blocks, row after row of blocks.
    for (u32 i = 0; i < static_cast<u32>(height); ++i) {
      for (u32 j = 0; j < stride; ++j) {
        // With a stride of 32, byte 20 of row 9 lies in block 3 and goes to 3 * 128 + 1 * 16 + 4 =
        // 404. The height must be a multiple of 8 for the blocks to fill the buffer.
        t.bytes[((i >> 3) * (stride / 16) + j / 16) * 128 + (i & 7) * 16 + (j & 15)] = linear[i * stride + j];
      }
    }
  }
  TextureDescriptor& d = t.descriptor;
  d.address = address;
  d.format = p.bits == 4 ? 4 : 5;
  d.width = width;
  d.height = height;
  d.buffer_width = static_cast<u32>(width);
  // Holds the base-2 logarithms of the sides, so both must be powers of two: 32 x 8 gives 0x305.
  d.size_word = static_cast<u32>(__builtin_ctz(static_cast<u32>(height))) << 8 | static_cast<u32>(__builtin_ctz(static_cast<u32>(width)));
  // Points into t's own buffer, so it is set once the bytes are final. Moving the result keeps it
  // valid, but a copy would still point at the original's bytes.
  d.bytes = t.bytes.data();
  d.byte_count = static_cast<u32>(t.bytes.size());
  d.stride = stride;
  d.swizzled = swizzled;
  return t;
}

}  // namespace talvok::test
