// PNG pictures of every colour type and depth, with and without tRNS and interlacing, decode to
// the same straight RGBA as stb_image gives.
#include <gtest/gtest.h>
#include <png.h>
#include <stb/stb_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "talvok/texture_mods/picture_file.h"

namespace talvok {
namespace {

// One PNG variant to write. Transparency asks for a tRNS chunk, which PNG allows for grey, RGB and
// palette pictures only, so cases with an alpha channel leave it false.
struct PngCase {
  const char* name;
  int colour;
  int depth;
  bool transparency;
  bool interlaced;
};

// libpng calls this for each piece of output. The io pointer is the string that write_case gave to
// png_set_write_fn, so the file grows in memory and no disk is needed.
void append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// A 13 x 7 picture whose samples run through the depth's range, written by libpng.
std::string write_case(const PngCase& c) {
  constexpr int kWidth = 13, kHeight = 7;
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, append, nullptr);
  png_set_IHDR(png, info, kWidth, kHeight, c.depth, c.colour, c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const int channels = c.colour == PNG_COLOR_TYPE_RGB          ? 3
                       : c.colour == PNG_COLOR_TYPE_RGBA       ? 4
                       : c.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                               : 1;
  // The largest sample of the depth: 1 at 1 bit, 15 at 4 bits, 65535 at 16 bits.
  const unsigned top = (1u << c.depth) - 1;
  std::vector<png_color> palette;
  if (c.colour == PNG_COLOR_TYPE_PALETTE) {
    // The palette gets an entry for each index the depth can hold, so no sample can point past it.
    // The casts wrap on purpose-built large values: index 7 gives red 259, stored as 3.
    for (unsigned i = 0; i <= top; ++i) {
      palette.push_back(
          {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11), static_cast<png_byte>(i * 5)});
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  }
  if (c.transparency) {
    if (c.colour == PNG_COLOR_TYPE_PALETTE) {
      // Only the first three palette entries get an alpha; PNG treats entries beyond the tRNS list
      // as opaque. A palette of 1 bit has just two entries, so it cannot be paired with this list.
      const png_byte alphas[3] = {0, 128, 200};
      png_set_tRNS(png, info, alphas, 3, nullptr);
    } else {
      png_color_16 key{};
      // One colour is fully transparent: a third of the range in grey or red, so 1 at 2 bits, 85
      // at 8 and 21845 at 16, with green and blue at 0.
      key.gray = key.red = static_cast<png_uint_16>(top / 3);
      key.green = key.blue = 0;
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_write_info(png, info);
  const int bytes_per_sample = c.depth == 16 ? 2 : 1;
  // Samples under 8 bits are packed and the row is rounded up to whole bytes: 13 pixels take 2
  // bytes at 1 bit and 7 at 4 bits. RGBA at 16 bits takes 13 * 4 * 2 = 104. The packed form needs
  // no channel count because those depths occur with one channel only.
  const std::size_t row_bytes = c.depth < 8 ? (kWidth * c.depth + 7) / 8 : kWidth * channels * bytes_per_sample;
  std::vector<std::vector<png_byte>> rows(kHeight, std::vector<png_byte>(row_bytes));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int k = 0; k < channels; ++k) {
        // The unsigned product wraps modulo 2^32, which is well defined, and the remainder keeps
        // the scattered value within the depth. The same case therefore writes the same picture on
        // each run.
        unsigned v = (static_cast<unsigned>(x * 7 + y * 13 + k * 29) * 2654435761u >> 7) % (top + 1);
        if (k == 0 && x == y) v = top / 3;  // the tRNS colour's grey or red
        // tRNS matches a whole RGB colour, so green and blue must be 0 as well. The seven pixels
        // on the diagonal then equal the key exactly.
        if (c.colour == PNG_COLOR_TYPE_RGB && x == y && k > 0) v = 0;
        if (c.depth < 8) {
          // PNG fills each byte from its high bits down. At 2 bits, x = 1 lands in byte 0 with
          // shift 4 and x = 3 with shift 0. The rows start zeroed, so OR is enough.
          rows[y][x * c.depth / 8] |= static_cast<png_byte>(v << (8 - c.depth - (x * c.depth) % 8));
        } else if (c.depth == 8) {
          rows[y][x * channels + k] = static_cast<png_byte>(v);
        } else {
          // PNG stores 16-bit samples high byte first: 0x1234 becomes 0x12, 0x34.
          rows[y][(x * channels + k) * 2] = static_cast<png_byte>(v >> 8);
          rows[y][(x * channels + k) * 2 + 1] = static_cast<png_byte>(v);
        }
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  // png_write_image runs the Adam7 passes itself, so the same full rows serve interlaced and plain
  // cases.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PngPicture, EveryColourTypeEqualsStbImage) {
  const PngCase cases[] = {
      {"grey 1", PNG_COLOR_TYPE_GRAY, 1, false, false},
      {"grey 2 tRNS", PNG_COLOR_TYPE_GRAY, 2, true, false},
      {"grey 4", PNG_COLOR_TYPE_GRAY, 4, false, true},
      {"grey 8 tRNS", PNG_COLOR_TYPE_GRAY, 8, true, true},
      {"grey 16", PNG_COLOR_TYPE_GRAY, 16, false, false},
      {"grey 16 tRNS", PNG_COLOR_TYPE_GRAY, 16, true, false},
      {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false, false},
      {"rgb 8 tRNS", PNG_COLOR_TYPE_RGB, 8, true, true},
      {"rgb 16", PNG_COLOR_TYPE_RGB, 16, false, true},
      {"palette 1", PNG_COLOR_TYPE_PALETTE, 1, false, false},
      {"palette 2 tRNS", PNG_COLOR_TYPE_PALETTE, 2, true, false},
      {"palette 4", PNG_COLOR_TYPE_PALETTE, 4, true, true},
      {"palette 8 tRNS", PNG_COLOR_TYPE_PALETTE, 8, true, false},
      {"grey alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"grey alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, true},
      {"rgba 8", PNG_COLOR_TYPE_RGBA, 8, false, true},
      {"rgba 16", PNG_COLOR_TYPE_RGBA, 16, false, false},
  };
  for (const PngCase& c : cases) {
    const std::string file = write_case(c);
    const auto* bytes = reinterpret_cast<const kelprun::u8*>(file.data());
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image expand each colour type to RGBA, and this call gives 8 bits per
    // channel even for 16-bit files. n receives the file's own channel count, which is not
    // compared.
    stbi_uc* expected = stbi_load_from_memory(bytes, static_cast<int>(file.size()), &w, &h, &n, 4);
    ASSERT_NE(expected, nullptr) << c.name;
    const std::optional<RgbaPicture> picture = decode_picture_bytes({bytes, file.size()});
    ASSERT_TRUE(picture.has_value()) << c.name;
    EXPECT_EQ(picture->width, w) << c.name;
    EXPECT_EQ(picture->height, h) << c.name;
    // The size must match before the memcmp below, which reads byte_size() bytes from both
    // buffers.
    ASSERT_EQ(picture->pixels.size(), static_cast<std::size_t>(w * h)) << c.name;
    EXPECT_EQ(std::memcmp(picture->pixels.data(), expected, picture->byte_size()), 0) << c.name;
    stbi_image_free(expected);
  }
}

TEST(PngPicture, DamagedFilesAreNoPictures) {
  const std::string file = write_case({"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false});
  const auto* bytes = reinterpret_cast<const kelprun::u8*>(file.data());
  // The cuts fall after the 8-byte signature, after IHDR (8 + 25 = 33), in the middle, and 13
  // bytes from the end. The last one removes the 12-byte IEND chunk and one byte of the chunk
  // before it.
  for (const std::size_t cut : {std::size_t{8}, std::size_t{33}, file.size() / 2, file.size() - 13}) {
    EXPECT_FALSE(decode_picture_bytes({bytes, cut}).has_value()) << cut;
  }
  std::string bad_crc = file;
  // After the 33 bytes of signature and IHDR come four bytes of chunk length and four of chunk
  // type, so byte 40 is the last letter of that type. Changing it also makes the chunk's stored
  // CRC disagree.
  bad_crc[40] ^= 0x55;
  EXPECT_FALSE(decode_picture_bytes({reinterpret_cast<const kelprun::u8*>(bad_crc.data()), bad_crc.size()}));
  const std::string text = "GIF89a not a picture this decoder reads";
  EXPECT_FALSE(decode_picture_bytes({reinterpret_cast<const kelprun::u8*>(text.data()), text.size()}));
}

}  // namespace
}  // namespace talvok
