/*
 * Checks decode_texels and clut_entry against pictures whose right answer is known. encode() turns
 * one table row into texture bytes, a CLUT and the texels a correct decoder must give; the table
 * tests decode those bytes and compare texels, and the content key taken during decoding. Two
 * further tests cut the bytes short, where texels without all their bytes must come out as zero.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/texture_decode.h"
#include "talvok/asset_writer/pixel_encoder.h"
#include "talvok/mods/rgba_picture.h"

namespace talvok::test {
namespace {

// Formats 0 to 3 hold colours directly and leave the CLUT fields at 0; from 4 up a texel is an
// index, and shift, mask and offset turn it into a CLUT entry.
struct DecodeCase {
  const char* name;
  int format;
  int clut_format;  // CLUT formats only
  u32 shift, mask, offset;
  bool swizzled;
  int width, height;
  // Texels stored per row. It may differ from width: texels past it in a row have no bytes, and
  // stored texels past width are padding.
  u32 buffer_width;
};

// The texture's bytes and the texels a correct decoder gives, from a known picture.
struct Encoded {
  TextureLayout layout;
  std::vector<u8> bytes;
  std::array<u8, 1024> clut{};
  u32 mode = 0;
  // Holds width x height 32-bit texels, so padding texels are not among them.
  std::vector<u32> expected;
};

// Fills the texture with noise colours and works out the expected texel beside each stored one,
// without calling the decoder. The seed comes from the format and width alone.
Encoded encode(const DecodeCase& c) {
  Encoded e;
  e.layout = {c.format, c.width, c.height, c.buffer_width, c.swizzled};
  const u32 bits = e.layout.bits_per_texel(), row_bytes = e.layout.row_bytes();
  std::vector<u8> linear(e.layout.size());
  e.expected.assign(static_cast<std::size_t>(c.width * c.height), 0);
  Noise noise(static_cast<u32>(c.format * 977 + c.width));
  // The CLUT: 256 entries of 32 bits or 512 of 16, in the case's CLUT format.
  std::vector<u32> palette;
  if (c.format >= 4) {
    // The CLUT mode word packs the format in the low two bits, the shift from bit 2, the mask from
    // bit 8 and the offset from bit 16. Format 1 with mask 0x0F and offset 3 gives 0x30F01.
    e.mode = static_cast<u32>(c.clut_format) | c.shift << 2 | c.mask << 8 | c.offset << 16;
    const u32 entries = c.clut_format == 3 ? 256 : 512;
    for (u32 i = 0; i < entries; ++i) {
      const u32 colour = noise.next();
      if (c.clut_format == 3) {
        std::memcpy(e.clut.data() + 4 * i, &colour, 4);
        palette.push_back(colour);
      } else {
        const u16 v = encode16(c.clut_format, colour);
        std::memcpy(e.clut.data() + 2 * i, &v, 2);
        // The expected colour is expanded from the 16-bit value, not taken from the noise, because
        // encoding has already dropped the low bits of each channel.
        palette.push_back(expand_color16(c.clut_format, v));
      }
    }
  }
  for (u32 y = 0; y < static_cast<u32>(c.height); ++y) {
    // Runs over the stored row, not the visible one, so padding holds noise too and a decoder that
    // strays into it fails.
    for (u32 x = 0; x < c.buffer_width; ++x) {
      const u32 colour = noise.next();
      u32 raw = 0, texel = 0;
      if (c.format >= 4) {
        const u32 index_bits = bits;
        const u32 entry = (colour & c.mask);
        // Bits below the shift and above the mask are junk the decoder must drop.
        raw = (entry << c.shift) | (colour >> 24 & ((1u << c.shift) - 1));
        // An index wider than the texel loses its top bits, so the kept index is taken again from
        // raw. The 32-bit case is left out because shifting a 32-bit one by 32 is undefined.
        if (index_bits < 32) raw &= (1u << index_bits) - 1;
        const u32 kept = (raw >> c.shift) & c.mask;
        // The offset counts steps of 16 entries and is ORed in, not added. With mask 0x0F and
        // offset 3, indices 0 to 15 reach entries 48 to 63.
        const u32 at = kept | c.offset * 16;
        texel = palette[c.clut_format == 3 ? at & 0xFF : at & 0x1FF];
      } else if (c.format == 3) {
        raw = texel = colour;
      } else {
        raw = encode16(c.format, colour);
        texel = expand_color16(c.format, raw);
      }
      const std::size_t at = static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x) * bits / 8;
      if (bits == 4) {
        // Two 4-bit texels share a byte, the even one in the low half. The even texel overwrites
        // and the odd one joins it: 3 then 0xA makes 0xA3.
        linear[at] = static_cast<u8>((x & 1) != 0 ? (linear[at] | raw << 4) : raw);
      } else {
        put_le(linear, at, raw, bits / 8);
      }
      // With a buffer width of 24 and a width of 32, the last eight texels of each row are not
      // written here and keep their initial 0.
      if (x < static_cast<u32>(c.width)) e.expected[static_cast<std::size_t>(y * static_cast<u32>(c.width) + x)] = texel;
    }
  }
  // Rows shorter than one 16-byte block stay linear even when the case asks for swizzling. A 4-bit
  // row of 16 texels takes 8 bytes.
  e.bytes = c.swizzled && row_bytes >= 16 ? swizzle(linear, row_bytes, static_cast<u32>(c.height)) : linear;
  return e;
}

class TextureDecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TextureDecodeTable, GivesThePictureItWasEncodedFrom) {
  const Encoded e = encode(GetParam());
  std::vector<u32> texels;
  decode_texels(e.layout, e.bytes, {&e.clut, e.mode}, texels);
  // Stops here on a wrong size, as the loop below indexes both vectors.
  ASSERT_EQ(texels.size(), e.expected.size());
  for (std::size_t i = 0; i < texels.size(); ++i) {
    ASSERT_EQ(texels[i], e.expected[i]) << "texel " << i % static_cast<std::size_t>(e.layout.width) << ","
                                        << i / static_cast<std::size_t>(e.layout.width);
  }
}

// The content key taken while decoding is the key of the texels decoded.
TEST_P(TextureDecodeTable, TheKeyTakenAlongIsTheTexelsKey) {
  const Encoded e = encode(GetParam());
  std::vector<u32> texels;
  ContentKeyStream key(e.layout.width, e.layout.height);
  decode_texels(e.layout, e.bytes, {&e.clut, e.mode}, texels, &key);
  // Compares with the key of the expected texels, not the decoded ones, so the picture and the
  // running key must both be right.
  EXPECT_EQ(key.finish(), texture_content_key(e.expected, e.layout.width, e.layout.height));
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, TextureDecodeTable,
    ::testing::Values(
        DecodeCase{"rgb5650", 0, 0, 0, 0, 0, false, 32, 16, 32}, DecodeCase{"rgba5551", 1, 0, 0, 0, 0, false, 16, 8, 16},
        DecodeCase{"rgba4444", 2, 0, 0, 0, 0, false, 64, 4, 64}, DecodeCase{"rgba8888", 3, 0, 0, 0, 0, false, 8, 8, 8},
        DecodeCase{"rgb5650_swizzled", 0, 0, 0, 0, 0, true, 32, 16, 32},
        DecodeCase{"rgba5551_swizzled", 1, 0, 0, 0, 0, true, 64, 24, 64},
        DecodeCase{"rgba4444_swizzled", 2, 0, 0, 0, 0, true, 16, 8, 16},
        DecodeCase{"rgba8888_swizzled", 3, 0, 0, 0, 0, true, 16, 16, 16},
        DecodeCase{"clut4_5551", 4, 1, 0, 0x0F, 0, false, 32, 8, 32},
        DecodeCase{"clut4_8888_swizzled", 4, 3, 0, 0x0F, 0, true, 64, 16, 64},
        DecodeCase{"clut4_swizzle_skipped_at_buffer_width_16", 4, 1, 0, 0x0F, 0, true, 16, 16, 16},
        DecodeCase{"clut8_5650", 5, 0, 0, 0xFF, 0, false, 16, 16, 16},
        DecodeCase{"clut8_4444_swizzled", 5, 2, 0, 0xFF, 0, true, 32, 16, 32},
        DecodeCase{"clut8_mask_and_offset", 5, 1, 0, 0x0F, 3, false, 16, 8, 16},
        DecodeCase{"clut16_shift", 6, 1, 4, 0xFF, 0, false, 16, 8, 16},
        DecodeCase{"clut16_8888_offset", 6, 3, 0, 0x7F, 8, false, 8, 8, 8},
        DecodeCase{"clut32_shift_swizzled", 7, 0, 8, 0xFF, 16, true, 8, 16, 8},
        DecodeCase{"buffer_width_below_width", 1, 0, 0, 0, 0, false, 32, 8, 24},
        DecodeCase{"clut4_buffer_width_below_width", 4, 3, 0, 0x0F, 0, false, 64, 8, 32},
        DecodeCase{"rgba5551_swizzled_buffer_width_below_width", 1, 0, 0, 0, 0, true, 64, 16, 40},
        DecodeCase{"rgba5551_swizzled_narrower_than_a_block", 1, 0, 0, 0, 0, true, 4, 16, 16},
        DecodeCase{"clut4_swizzled_narrower_than_a_block", 4, 1, 0, 0x0F, 0, true, 16, 8, 64},
        DecodeCase{"clut4_one_texel_wide", 4, 1, 0, 0x0F, 0, false, 1, 4, 2},
        DecodeCase{"clut8_rows_of_several_key_runs", 5, 3, 0, 0xFF, 0, false, 256, 4, 256},
        DecodeCase{"clut4_rows_of_several_key_runs_buffer_width_below_width", 4, 1, 0, 0x0F, 0, false, 256, 3, 100},
        DecodeCase{"rgba5551_swizzled_rows_of_several_key_runs", 1, 0, 0, 0, 0, true, 256, 8, 256},
        DecodeCase{"rgb5650_odd_width", 0, 0, 0, 0, 0, false, 3, 3, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextureDecode, BytesPastTheEndStayZero) {
  Encoded e = encode({"short", 3, 0, 0, 0, 0, false, 4, 4, 4});
  // 64 bytes less 18 leaves 46, which is eleven whole texels and two bytes of the twelfth. That
  // half texel must read as 0, not as a partial colour.
  e.bytes.resize(e.bytes.size() - 4 * 4 - 2);  // the last row and a half of a texel gone
  std::vector<u32> texels;
  ContentKeyStream key(4, 4);
  decode_texels(e.layout, e.bytes, {&e.clut, 0}, texels, &key);
  EXPECT_EQ(std::vector<u32>(texels.begin(), texels.begin() + 11), std::vector<u32>(e.expected.begin(), e.expected.begin() + 11));
  EXPECT_EQ(std::vector<u32>(texels.begin() + 11, texels.end()), std::vector<u32>(5, 0));
  EXPECT_EQ(key.finish(), texture_content_key(texels, 4, 4)) << "the key of the texels as they came out";
}

TEST(TextureDecode, BytesPastTheEndOfASwizzledTextureStayZero) {
  // 16 x 16 5551, swizzled: rows of 32 bytes, two blocks of 16 bytes by 8 rows each. Rows 0 to 7
  // fill the first 256 bytes; then come the left block's rows 8, 9, 10, ... 16 bytes each.
  Encoded e = encode({"short", 1, 0, 0, 0, 0, true, 16, 16, 16});
  e.bytes.resize(256 + 3 * 16 + 8);  // rows 8 to 10 of the left block, half of row 11's
  std::vector<u32> texels;
  ContentKeyStream key(16, 16);
  decode_texels(e.layout, e.bytes, {&e.clut, 0}, texels, &key);
  EXPECT_EQ(key.finish(), texture_content_key(texels, 16, 16));
  for (u32 y = 0; y < 16; ++y) {
    for (u32 x = 0; x < 16; ++x) {
      // A 16-byte block row is eight texels, hence x < 8; the last 8 bytes give four texels of row
      // 11. The right block's rows from 8 on are gone altogether.
      const bool kept = y < 8 || (y < 11 && x < 8) || (y == 11 && x < 4);
      ASSERT_EQ(texels[y * 16 + x], kept ? e.expected[y * 16 + x] : 0u) << x << "," << y;
    }
  }
}

TEST(ClutLookup, EntryWrapsAtTheTableOfItsFormat) {
  std::array<u8, 1024> clut{};
  const u32 entry255 = 0x11223344;
  // Word 255 starts at byte 1020. The rest of the table is zero, so a lookup that lands elsewhere
  // returns a different value.
  std::memcpy(clut.data() + 1020, &entry255, 4);
  // Offset 31 x 16 plus index 15 is entry 511: 8888 reads word 255, 16-bit ones halfword 511
  // (the same bytes' upper half).
  EXPECT_EQ(clut_entry({&clut, 3 | 0xFFu << 8 | 31u << 16}, 15), entry255);
  EXPECT_EQ(clut_entry({&clut, 1 | 0xFFu << 8 | 31u << 16}, 15), expand_color16(1, 0x1122));
}

}  // namespace
}  // namespace talvok::test
