/*
 * Builds test pictures from tables of shapes, one table per file format. A shape goes to its
 * builder, which makes source values from a Noise seeded by the shape's own fields, hands them to
 * the asset writer for the file bytes, and works out the stored planes from the same values
 * without reading the file back. The builder ends with set_flags, which derives the remaining
 * expected fields from the planes and so must run once picture and palette are filled in.
 */
#include "image_cases.h"

#include <algorithm>
#include <functional>

#include "talvok/asset_writer/bmp_writer.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/pixel_encoder.h"
#include "talvok/asset_writer/tga_writer.h"
#include "talvok/asset_writer/tim2_writer.h"

namespace image_test {

namespace aw = talvok::asset_writer;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;
using talvok::test::Noise;

namespace {

u32 bits_of(u32 format) { return aw::gim_bits(format); }
// Smallest power of two not below v: 48 gives 64, 64 stays 64 and 0 gives 1. Callers pass 16-bit
// sides, so the shift cannot overflow.
u32 next_pow2(u32 v) {
  u32 p = 1;
  while (p < v) p <<= 1;
  return p;
}

// A level of stored pixels: `value(x, y)` gives each pixel's stored value.
std::vector<u8> stored_level(u32 width, u32 height, u32 bits, const std::function<u32(u32, u32)>& value) {
  const std::size_t row = stored_level_bytes(width, 1, bits);
  std::vector<u8> out(row * height, 0);
  for (u32 y = 0; y < height; ++y) {
    for (u32 x = 0; x < width; ++x) {
      const u32 v = value(x, y);
      u8* at = out.data() + y * row;
      if (bits == 4) {
        // An even pixel takes the low nibble and an odd one the high nibble, so values 3 then 10
        // give the byte 0xA3. The OR relies on the buffer starting at zero.
        at[x / 2] |= static_cast<u8>((v & 0xF) << (4 * (x & 1)));
        continue;
      }
      // Wider pixels are written low byte first, so a value made by rgba lands in memory as R, G,
      // B, A.
      for (u32 i = 0; i < bits / 8; ++i) at[x * (bits / 8) + i] = static_cast<u8>(v >> (8 * i));
    }
  }
  return out;
}

// Source values with runs, so that the run-length writers make runs of both kinds.
std::vector<u32> runs(u32 count, u32 mask, u32 seed) {
  Noise noise(seed);
  std::vector<u32> out(count);
  u32 value = noise.next() & mask;
  for (u32& v : out) {
    if (noise.next() % 3 == 0) value = noise.next() & mask;
    v = value;
  }
  return out;
}

u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }
// 0xRRGGBB -> the stored R, G, B, 255.
u32 from_rgb(u32 c) { return rgba(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, 255); }
// 0xAARRGGBB -> the stored R, G, B, A.
u32 from_argb(u32 c) { return rgba(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, c >> 24); }
// x-R5-G5-B5 -> R5-G5-B5 with alpha set.
u32 from_1555(u32 v) { return (v & 0x1F) << 10 | (v & 0x3E0) | (v >> 10 & 0x1F) | 0x8000; }
u32 from_565(u32 v) { return (v & 0x1F) << 11 | (v & 0x7E0) | (v >> 11 & 0x1F); }

// Bit 0x10 is shared: several frames in either the picture or the palette set it, next to the bit
// for the plane itself.
void set_flags(ImageCase& c) {
  const StoredPlane& p = c.picture;
  if (p.levels > 1) c.flags |= 0x1;
  if (p.frames > 1) c.flags |= 0x2 | 0x10;
  if (c.palette && c.palette->levels > 1) c.flags |= 0x4;
  if (c.palette && c.palette->frames > 1) c.flags |= 0x8 | 0x10;
  // One side that is not a power of two is enough to set both bits of 0x60, while the other side
  // keeps scale 1. A 48 by 32 picture gets u_scale 48/64 = 0.75 and v_scale 1.
  if (next_pow2(p.width) != p.width || next_pow2(p.height) != p.height) {
    c.flags |= 0x60;
    c.u_scale = static_cast<float>(p.width) / static_cast<float>(next_pow2(p.width));
    c.v_scale = static_cast<float>(p.height) / static_cast<float>(next_pow2(p.height));
  }
  // Pixels in 16 bytes, the unit that stored rows are padded to. At 4 bits that is 32, so a width
  // of 33 gives a buffer width of 64.
  const u32 pitch = 128 / bits_of(p.format);
  c.buffer_width = (p.width + pitch - 1) / pitch * pitch;
  if (c.palette) {
    const u32 per_block = c.palette->format == 3 ? 8 : 16;  // each loader's palette holds whole blocks
    // A partly filled block counts as whole: 100 entries in format 3 give 13 blocks, and 256 give
    // 32, which is also the cap.
    const u32 blocks = c.palette->levels * ((c.palette->width + per_block - 1) / per_block);
    c.load_count = std::min(32u, blocks);
  }
}

// Fields are matched by position, and GimPlane takes order second where StoredPlane has it after
// frames, so a change to either struct must be followed here.
aw::GimPlane to_gim(const StoredPlane& p) {
  return {p.format, p.order, p.width, p.height, p.levels, p.frames, p.plane_mask, p.pixels};
}

StoredPlane random_plane(u16 format, u16 width, u16 height, u16 levels, u16 frames, u16 order, u32 seed) {
  StoredPlane p{format, width, height, levels, frames, order, 0, {}};
  Noise noise(seed);
  for (u32 f = 0; f < frames; ++f) {
    for (u32 l = 0; l < levels; ++l) {
      const u32 w = aw::gim_level_side(width, l), h = aw::gim_level_side(height, l);
      std::vector<u8> linear(stored_level_bytes(w, h, bits_of(format)));
      for (u8& b : linear) b = static_cast<u8>(noise.next());
      const u32 row = static_cast<u32>(stored_level_bytes(w, 1, bits_of(format)));
      // Swizzled blocks are 8 rows high, so a level whose height is not a multiple of 8 stays
      // linear even when order is 1.
      p.pixels.push_back(order == 1 && h % 8 == 0 ? talvok::test::swizzle(linear, row, h) : linear);
    }
  }
  return p;
}

struct GimShape {
  const char* name;
  u16 format, width, height, levels, frames, order;
  int palette_format;  // -1: none
  u16 colours;
  u32 plane_mask;
};

ImageCase gim_case(const GimShape& s) {
  ImageCase c;
  c.name = std::string("gim_") + s.name;
  c.picture = random_plane(s.format, s.width, s.height, s.levels, s.frames, s.order, s.format * 31u + s.width);
  // The mask has to be set before to_gim copies the plane, or the file would be written without
  // it.
  c.picture.plane_mask = s.plane_mask;
  aw::GimPicture picture{to_gim(c.picture), std::nullopt, {}};
  if (s.palette_format >= 0) {
    c.palette = random_plane(static_cast<u16>(s.palette_format), s.colours, 1, 1, 1, 0, s.colours + 7u);
    picture.palette = to_gim(*c.palette);
  }
  c.file = aw::write_gim({picture});
  set_flags(c);
  return c;
}

// TIM2 source pixels of an image type and their stored values.
struct Tim2Pixels {
  u32 source_bytes;
  u16 format;
  std::function<u32(const u8*)> stored;
};

Tim2Pixels tim2_pixels(u32 type) {
  switch (type) {
    case 1: return {2, 1, [](const u8* s) { return u32{s[0]} | u32{s[1]} << 8; }};
    case 2: return {3, 3, [](const u8* s) { return rgba(s[2], s[1], s[0], 255); }};
    case 3:
      // Alpha 128 counts as opaque and is scaled to 255, with a cap for larger bytes: 64 gives
      // 127, 128 gives 255, and 200 would give 398 and so becomes 255.
      return {4, 3, [](const u8* s) { return rgba(s[0], s[1], s[2], std::min(255u, s[3] * 255u / 128u)); }};
    default: return {1, static_cast<u16>(type == 4 ? 4 : 5), [](const u8* s) { return u32{s[0]}; }};
  }
}

// A level's tight source rows and its stored form.
void tim2_level(u32 type, u32 w, u32 h, Noise& noise, std::vector<u8>& source, std::vector<u8>& stored) {
  const Tim2Pixels kind = tim2_pixels(type);
  // Source rows are not padded to 16 bytes. At 4 bits an odd width rounds up to a whole byte, so
  // 33 pixels take 17 source bytes against 32 stored ones.
  const u32 row = type == 4 ? (w + 1) / 2 : w * kind.source_bytes;
  source.resize(static_cast<std::size_t>(row) * h);
  for (u8& b : source) b = static_cast<u8>(noise.next());
  if (type == 4) {  // whole bytes copied: an odd width keeps the last byte's high nibble
    const std::size_t stored_row = stored_level_bytes(w, 1, 4);
    stored.assign(stored_row * h, 0);
    for (u32 y = 0; y < h; ++y) std::copy_n(&source[y * row], row, &stored[y * stored_row]);
    return;
  }
  stored = stored_level(w, h, bits_of(kind.format),
                        [&](u32 x, u32 y) { return kind.stored(&source[y * row + x * kind.source_bytes]); });
}

struct Tim2Shape {
  const char* name;
  u8 type;
  u16 width, height;
  u8 mipmaps;
  u8 palette_type;  // colour type | 0x80 linear
  u16 colours;
  bool aligned;
};

ImageCase tim2_case(const Tim2Shape& s) {
  ImageCase c;
  c.name = std::string("tim2_") + s.name;
  Noise noise(s.type * 101u + s.width + s.mipmaps);
  aw::Tim2Picture picture{s.type, s.width, s.height, {}, s.palette_type, s.colours, {}};
  c.picture = {tim2_pixels(s.type).format, s.width, s.height, s.mipmaps, 1, 0, 0, {}};
  for (u32 l = 0; l < s.mipmaps; ++l) {
    std::vector<u8> source, stored;
    tim2_level(s.type, aw::gim_level_side(s.width, l), aw::gim_level_side(s.height, l), noise, source, stored);
    picture.levels.push_back(source);
    c.picture.pixels.push_back(stored);
  }
  if ((s.palette_type & 7) != 0) {
    std::vector<u8> source, stored;
    tim2_level(s.palette_type & 7, s.colours, 1, noise, source, stored);
    const u32 bytes = bits_of(tim2_pixels(s.palette_type & 7).format) / 8;
    // With bit 0x80 clear, a 256-colour palette is expected in another order: in each group of 32
    // entries, 8 to 15 trade places with 16 to 23. The file gets the unswapped source. The offsets
    // count stored bytes, which are 4 per entry for 24-bit colours and not 3.
    if ((s.palette_type & 0x80) == 0 && s.colours == 256) {
      for (u32 group = 0; group < 256; group += 32) {
        std::swap_ranges(stored.begin() + (group + 8) * bytes, stored.begin() + (group + 16) * bytes,
                         stored.begin() + (group + 16) * bytes);
      }
    }
    picture.palette = source;
    c.palette = StoredPlane{tim2_pixels(s.palette_type & 7).format, s.colours, 1, 1, 1, 0, 0, {stored}};
  }
  c.file = aw::write_tim2({picture}, s.aligned);
  set_flags(c);
  return c;
}

// The compressed field has two meanings: at 16 bits it selects the 5-6-5 layout, and at 4 or 8
// bits it goes with the run-length cases.
struct BmpShape {
  const char* name;
  u16 bits;
  u16 width, height;
  bool top_down, compressed;
  u32 palette_entries;
};

ImageCase bmp_case(const BmpShape& s) {
  ImageCase c;
  c.name = std::string("bmp_") + s.name;
  const u32 mask = s.bits == 4 ? 0xF : s.bits == 8 ? 0xFF : s.bits == 16 ? 0xFFFF : s.bits == 24 ? 0xFFFFFF : 0xFFFFFFFF;
  // A negative height marks a top-down file. The source pixels and the expected level are built
  // the same way for both directions.
  aw::BmpPicture picture{s.bits, s.width, s.top_down ? -s.height : s.height, s.compressed, {}, {}, std::nullopt};
  picture.pixels = runs(u32{s.width} * s.height, mask, s.bits * 13u + s.width);
  Noise noise(s.bits + 5u);
  for (u32 i = 0; i < s.palette_entries; ++i) picture.palette.push_back(noise.next() & 0xFFFFFF);
  const u16 format = s.bits == 4 ? 4 : s.bits == 8 ? 5 : s.bits == 16 ? (s.compressed ? 0 : 1) : 3;
  const auto& px = picture.pixels;
  c.picture = {format, s.width, s.height, 1, 1, 0, 0, {}};
  c.picture.pixels.push_back(stored_level(s.width, s.height, bits_of(format), [&](u32 x, u32 y) {
    const u32 v = px[y * s.width + x];
    if (s.bits == 16) return s.compressed ? from_565(v) : from_1555(v);
    if (s.bits == 24) return from_rgb(v);
    if (s.bits == 32) return from_argb(v);
    return v;
  }));
  if (s.palette_entries > 0) {
    // The expected palette is filled up to 16 or 256 entries with zeros, because pixel indices are
    // masked by bit depth alone and can lie beyond a short palette: the 200-entry case can still
    // hold index 255.
    const u16 colours = s.palette_entries <= 16 ? 16 : 256;
    c.palette = StoredPlane{3, colours, 1, 1, 1, 0, 0, {}};
    c.palette->pixels.push_back(stored_level(colours, 1, 32, [&](u32 x, u32) {
      return x < s.palette_entries ? from_rgb(picture.palette[x]) : 0u;
    }));
  }
  c.file = aw::write_bmp(picture);
  set_flags(c);
  return c;
}

struct TgaShape {
  const char* name;
  u8 type;
  u16 width, height;
  u8 depth;
  bool top_down;
  u8 map_bits;
  u16 map_length;
};

ImageCase tga_case(const TgaShape& s) {
  ImageCase c;
  c.name = std::string("tga_") + s.name;
  const u32 mask = s.depth == 8 ? 0xFF : s.depth == 16 ? 0xFFFF : s.depth == 24 ? 0xFFFFFF : 0xFFFFFFFF;
  aw::TgaPicture picture{s.type, s.width, s.height, s.depth, s.top_down, s.map_bits, {}, {}, 3};
  picture.pixels = runs(u32{s.width} * s.height, mask, s.type * 17u + s.depth);
  if (s.map_length > 0) {
    for (u32& v : picture.pixels) v %= s.map_length;  // indices into the colour map
  }
  Noise noise(s.depth + 9u);
  for (u32 i = 0; i < s.map_length; ++i) picture.colour_map.push_back(noise.next() & (s.map_bits == 24 ? 0xFFFFFF : ~0u));
  const u16 format = s.depth == 8 ? 5 : s.depth == 16 ? 1 : 3;
  const auto& px = picture.pixels;
  c.picture = {format, s.width, s.height, 1, 1, 0, 0, {}};
  c.picture.pixels.push_back(stored_level(s.width, s.height, bits_of(format), [&](u32 x, u32 y) {
    const u32 v = px[y * s.width + x];
    return s.depth == 16 ? from_1555(v) : s.depth == 24 ? from_rgb(v) : s.depth == 32 ? from_argb(v) : v;
  }));
  if (s.map_length > 0) {
    // The palette keeps the map's exact length, with no filling up as for BMP, because the indices
    // were reduced below map_length earlier.
    c.palette = StoredPlane{3, s.map_length, 1, 1, 1, 0, 0, {}};
    c.palette->pixels.push_back(stored_level(s.map_length, 1, 32, [&](u32 x, u32) {
      const u32 e = picture.colour_map[x];
      return s.map_bits == 24 ? from_rgb(e) : from_argb(e);
    }));
  }
  c.file = aw::write_tga(picture);
  set_flags(c);
  return c;
}

}  // namespace

std::size_t stored_level_bytes(u32 width, u32 height, u32 bits) {
  // Bits round up to whole bytes first and then to 16: 33 pixels of 4 bits are 132 bits, so 17
  // bytes, so 32 stored.
  return ((width * bits + 7) / 8 + 15) / 16 * 16 * static_cast<std::size_t>(height);
}

std::vector<ImageCase> image_cases() {
  std::vector<ImageCase> out;
  // The drawing test skips cases with several levels, several frames or a plane mask, so such an
  // entry is not drawn there.
  const GimShape gims[] = {
      {"5650", 0, 32, 16, 1, 1, 0, -1, 0, 0},
      {"5551_npot", 1, 48, 32, 1, 1, 0, -1, 0, 0},
      {"4444_swizzled", 2, 64, 16, 1, 1, 1, -1, 0, 0},
      {"8888", 3, 16, 8, 1, 1, 0, -1, 0, 0},
      {"index4_5551", 4, 32, 32, 1, 1, 0, 1, 16, 0},
      {"index8_8888", 5, 64, 8, 1, 1, 1, 3, 256, 0},
      {"three_levels", 1, 64, 32, 3, 1, 0, -1, 0, 0},
      {"two_frames", 5, 16, 16, 1, 2, 0, 1, 256, 0},
      {"plane_mask", 5, 32, 8, 1, 1, 0, 3, 16, 0xF0},
  };
  for (const GimShape& s : gims) out.push_back(gim_case(s));
  // A palette type of 3 with 256 colours has bit 0x80 clear and is reordered, while 0x82 and 0x81
  // are linear. The odd width 33 reaches the half-used last byte of a 4-bit row.
  const Tim2Shape tims[] = {
      {"16bit", 1, 32, 8, 1, 0, 0, false},
      {"24bit_aligned", 2, 20, 6, 1, 0, 0, true},
      {"32bit", 3, 16, 4, 1, 0, 0, false},
      {"4bit_16bit_palette", 4, 33, 5, 1, 1, 16, false},
      {"8bit_shuffled_32bit_palette", 5, 16, 16, 1, 3, 256, false},
      {"8bit_linear_24bit_palette", 5, 16, 8, 1, 0x82, 256, false},
      {"24bit_mipmaps", 2, 32, 16, 3, 0, 0, false},
      {"8bit_mipmaps", 5, 64, 32, 4, 0x81, 256, false},
  };
  for (const Tim2Shape& s : tims) out.push_back(tim2_case(s));
  const BmpShape bmps[] = {
      {"4bit", 4, 21, 5, false, false, 16},  {"8bit_top_down", 8, 30, 7, true, false, 200},
      {"16bit", 16, 9, 4, false, false, 0},  {"16bit_565", 16, 8, 4, true, true, 0},
      {"24bit", 24, 7, 2, false, false, 0},  {"32bit_top_down", 32, 5, 3, true, false, 0},
      {"rle4", 4, 40, 9, false, true, 12},   {"rle8", 8, 37, 11, false, true, 256},
      {"rle8_top_down", 8, 16, 4, true, true, 256},
  };
  for (const BmpShape& s : bmps) out.push_back(bmp_case(s));
  // Types 9 and 10 are the run-length forms of 1 and 2. A map length of 0 means that no palette is
  // built.
  const TgaShape tgas[] = {
      {"mapped_24bit_map", 1, 16, 8, 8, false, 24, 256}, {"mapped_32bit_map_top_down", 1, 12, 5, 8, true, 32, 40},
      {"16bit", 2, 10, 3, 16, false, 0, 0},              {"24bit_top_down", 2, 9, 4, 24, true, 0, 0},
      {"32bit", 2, 8, 8, 32, false, 0, 0},               {"rle_mapped", 9, 33, 6, 8, true, 24, 100},
      {"rle_24bit", 10, 40, 10, 24, false, 0, 0},        {"rle_32bit_top_down", 10, 17, 3, 32, true, 0, 0},
  };
  for (const TgaShape& s : tgas) out.push_back(tga_case(s));
  return out;
}

}  // namespace image_test
