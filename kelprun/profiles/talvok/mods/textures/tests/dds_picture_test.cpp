// DDS pictures: block-compressed files decode as libsquish decodes their blocks, uncompressed
// ones by their channel masks, and ImageMagick's DDS files equal the pictures they were made
// from.
#include <gtest/gtest.h>
#include <squish.h>
#include <stb/stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/block_decode.h"
#include "talvok/texture_mods/picture_file.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

// Overwrites four bytes in place and never grows the string, so the offset must leave room for
// them. The bytes go out in host order, which matches the little-endian format on a little-endian
// machine.
void put32(std::string& out, std::size_t at, u32 v) { std::memcpy(out.data() + at, &v, 4); }

// The 128-byte header (and a DX10 header when dxgi is not 0) of a width x height picture.
std::string dds_header(int width, int height, u32 flags, const char* four_cc, u32 bits, std::array<u32, 4> masks,
                       u32 dxgi = 0) {
  // Starting from zeros means that a field not set below reads as 0.
  std::string out(128, '\0');
  std::memcpy(out.data(), "DDS ", 4);
  put32(out, 4, 124);
  put32(out, 8, 0x1007);
  put32(out, 12, static_cast<u32>(height));
  put32(out, 16, static_cast<u32>(width));
  put32(out, 76, 32);
  put32(out, 80, flags);
  // Copies exactly four characters without the terminator. A null four_cc leaves the field zero
  // for files described by masks.
  if (four_cc != nullptr) std::memcpy(out.data() + 84, four_cc, 4);
  put32(out, 88, bits);
  for (int i = 0; i < 4; ++i) put32(out, 92 + 4 * i, masks[i]);
  // The extra 20 bytes move the pixel data from offset 128 to 148.
  if (dxgi != 0) {
    std::string dx10(20, '\0');
    put32(dx10, 0, dxgi);
    put32(dx10, 4, 3);
    put32(dx10, 12, 1);
    out += dx10;
  }
  return out;
}

std::vector<u8> pattern_rgba(int width, int height) {
  std::vector<u8> rgba(static_cast<std::size_t>(width) * height * 4);
  // Alpha varies like the other channels, so a decoder that drops or fixes it is noticed.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<u8>((i * 2654435761u) >> 11);
  return rgba;
}

// A refused file comes back as an empty optional, which the tests for short files and bad headers
// check.
std::optional<RgbaPicture> decode(const std::string& file) {
  return decode_picture_bytes({reinterpret_cast<const u8*>(file.data()), file.size()});
}

void expect_pixels(const RgbaPicture& picture, const std::vector<u8>& rgba, const char* what) {
  // The sizes are compared first because memcmp would otherwise read past the shorter buffer.
  ASSERT_EQ(picture.byte_size(), rgba.size()) << what;
  EXPECT_EQ(std::memcmp(picture.pixels.data(), rgba.data(), rgba.size()), 0) << what;
}

TEST(DdsPicture, CompressedFilesDecodeAsLibsquish) {
  struct Case {
    const char* four_cc;
    u32 dxgi;
    int flags;
    int width, height;
  };
  // The last three sizes are not multiples of 4, so their edge blocks are only partly used. A 5 x
  // 3 picture still takes 2 x 1 blocks, which is 32 bytes at 16 bytes a block.
  const Case cases[] = {{"DXT1", 0, squish::kDxt1, 16, 8}, {"DXT3", 0, squish::kDxt3, 12, 12},
                        {"DXT5", 0, squish::kDxt5, 8, 16}, {"DX10", 71, squish::kDxt1, 6, 10},
                        {"DX10", 74, squish::kDxt3, 5, 3}, {"DX10", 78, squish::kDxt5, 9, 7}};
  for (const Case& c : cases) {
    const std::vector<u8> source = pattern_rgba(c.width, c.height);
    std::vector<u8> blocks(static_cast<std::size_t>(squish::GetStorageRequirements(c.width, c.height, c.flags)));
    squish::CompressImage(source.data(), c.width, c.height, blocks.data(), c.flags | squish::kColourRangeFit);
    std::vector<u8> expected(source.size());
    // Compression loses detail, so the expected pixels are libsquish's own decoding of the blocks
    // and not the source.
    squish::DecompressImage(expected.data(), c.width, c.height, blocks.data(), c.flags);
    std::string file = dds_header(c.width, c.height, 0x4, c.four_cc, 0, {}, c.dxgi);
    file.append(reinterpret_cast<const char*>(blocks.data()), blocks.size());
    const auto picture = decode(file);
    ASSERT_TRUE(picture.has_value()) << c.four_cc << c.dxgi;
    expect_pixels(*picture, expected, c.four_cc);
    // One missing byte has to refuse the whole file instead of giving a picture with an incomplete
    // last block.
    file.pop_back();
    EXPECT_FALSE(decode(file).has_value()) << "cut short " << c.four_cc;
  }
}

TEST(DdsPicture, EveryBlockDecodesAsLibsquish) {
  // Raw blocks cover what a compressor never writes: both end-point orders, every index.
  for (u32 seed = 0; seed < 4000; ++seed) {
    u8 block[16];
    // The product wraps at 32 bits, so the blocks vary with the seed but are the same on every
    // run. A failure can be repeated from the seed in its message.
    for (int i = 0; i < 16; ++i) block[i] = static_cast<u8>(((seed + 1) * 2654435761u * (i + 3)) >> 13);
    if (seed % 4 == 0) std::swap(block[8], block[10]);
    for (const auto& [kind, flags] :
         {std::pair{BlockKind::bc1, squish::kDxt1}, std::pair{BlockKind::bc2, squish::kDxt3},
          std::pair{BlockKind::bc3, squish::kDxt5}}) {
      // One block is 4 x 4 pixels of four bytes. bc1 reads just the first 8 bytes of the 16, the
      // other two kinds read them all.
      u8 expected[64];
      squish::Decompress(expected, block, flags);
      const auto ours = decode_block(kind, block);
      ASSERT_EQ(std::memcmp(ours.data(), expected, 64), 0) << seed << " " << flags;
    }
  }
}

TEST(DdsPicture, UncompressedPixelsByTheirMasks) {
  constexpr int kWidth = 3, kHeight = 2;
  const std::vector<u8> source = pattern_rgba(kWidth, kHeight);
  struct Case {
    const char* what;
    u32 flags, bits;
    std::array<u32, 4> masks;
    u32 dxgi;
    bool alpha;
  };
  // The third case keeps an alpha mask and real alpha bytes in the file but lacks the alpha flag,
  // so the decoder must go by the flag and return opaque pixels.
  const Case cases[] = {
      {"BGRA 32", 0x41, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, 0, true},
      {"RGBA 32", 0x41, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000u}, 0, true},
      {"BGRX 32 without alpha flag", 0x40, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, 0, false},
      {"BGR 24", 0x40, 24, {0xFF0000, 0xFF00, 0xFF, 0}, 0, false},
      {"DX10 R8G8B8A8", 0x4, 0, {0xFF, 0xFF00, 0xFF0000, 0xFF000000u}, 28, true},
      {"DX10 B8G8R8A8", 0x4, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, 87, true},
  };
  for (const Case& c : cases) {
    // The DX10 cases pass 0 bits because their format number sets the layout, and they use four
    // bytes a pixel.
    const u32 bytes = c.bits == 24 ? 3 : 4;
    std::string file = dds_header(kWidth, kHeight, c.flags, c.dxgi != 0 ? "DX10" : nullptr, c.bits, c.masks, c.dxgi);
    std::vector<u8> expected = source;
    for (std::size_t i = 0; i < source.size() / 4; ++i) {
      u32 word = 0;
      for (int k = 0; k < 4; ++k) {
        const u32 mask = c.masks[k];
        // Moves each channel to the lowest bit of its mask: with the mask 0xFF0000, red 0x12
        // becomes 0x120000. The zero test is needed because __builtin_ctz is undefined for 0.
        if (mask != 0) word |= static_cast<u32>(source[i * 4 + k]) << __builtin_ctz(mask);
      }
      // Appends the low bytes of the word and no row padding, so a 24-bit row of 3 pixels is 9
      // bytes.
      file.append(reinterpret_cast<const char*>(&word), bytes);
      if (!c.alpha) expected[i * 4 + 3] = 255;
    }
    const auto picture = decode(file);
    ASSERT_TRUE(picture.has_value()) << c.what;
    expect_pixels(*picture, expected, c.what);
  }
}

TEST(DdsPicture, HeadersThatAreRefused) {
  const std::string good =
      dds_header(4, 4, 0x41, nullptr, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000u}) + std::string(64, '\x7F');
  // Shows that the unedited file decodes, since otherwise the refusals below would prove nothing.
  ASSERT_TRUE(decode(good).has_value());
  struct Case {
    const char* what;
    std::size_t at;
    u32 value;
  };
  for (const Case& c : {Case{"header size", 4, 123}, Case{"width 0", 16, 0}, Case{"height above 8192", 12, 8193},
                        Case{"16 bits", 88, 16}, Case{"unknown four cc", 84, 0x31545844u}}) {
    std::string file = good;
    put32(file, c.at, c.value);
    // The base file describes its pixels by masks, so the flags must also change to 0x4 before the
    // four cc matters.
    if (c.at == 84) put32(file, 80, 0x4), put32(file, 84, 0x32545844u);  // "DXT2"
    EXPECT_FALSE(decode(file).has_value()) << c.what;
  }
}

std::string read_data(const char* name) {
  // A file that can't be opened gives an empty string, which then fails the caller's first check
  // on the decoded picture.
  std::ifstream in(std::string(TALVOK_TEXTURE_MODS_DATA) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Files that ImageMagick's DDS coder wrote from pattern.png (uncompressed, DXT1, DXT5).
TEST(DdsPicture, ImageMagickFiles) {
  const std::string png = read_data("pattern.png");
  int w = 0, h = 0, n = 0;
  stbi_uc* source =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(source, nullptr);
  // Copied before stbi_image_free releases the decoder's buffer.
  const std::vector<u8> rgba(source, source + w * h * 4);
  stbi_image_free(source);
  const auto plain = decode(read_data("pattern_plain.dds"));
  ASSERT_TRUE(plain.has_value());
  expect_pixels(*plain, rgba, "uncompressed");
  for (const auto& [name, flags] :
       {std::pair{"pattern_dxt1.dds", squish::kDxt1}, std::pair{"pattern_dxt5.dds", squish::kDxt5}}) {
    const std::string file = read_data(name);
    const auto picture = decode(file);
    ASSERT_TRUE(picture.has_value()) << name;
    ASSERT_EQ(picture->width, w);
    ASSERT_EQ(picture->height, h);
    std::vector<u8> expected(rgba.size());
    // Skips the 128-byte header, as these files are read without a DX10 one. The comparison is
    // with libsquish's decoding because the compressed files no longer equal the PNG.
    squish::DecompressImage(expected.data(), w, h, file.data() + 128, flags);
    expect_pixels(*picture, expected, name);
  }
}

}  // namespace
}  // namespace talvok
