/*
 * Checks the conversions from guest pixel formats to 0x00RRGGBB words and to RGB bytes. The 16-bit
 * lookup tables are held against expand_color16, whole pictures against values worked out pixel by
 * pixel, and the word and byte forms against each other in both directions.
 */
#include "talvok/gpu/pixel_conversion.h"

#include <gtest/gtest.h>

#include <vector>

#include "talvok/gpu/expand_color16.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

// expand_color16's colour (red in the low byte) as a 0x00RRGGBB word.
u32 xrgb_of(u32 rgba) { return (rgba & 0xFF) << 16 | (rgba & 0xFF00) | (rgba >> 16 & 0xFF); }

// A step of 97 samples 676 pixels per format over the whole 16-bit range. Being odd, it varies the
// low bits as well as the high ones.
TEST(PixelConversion, TheTablesAreExpandColour16WithRedAndBlueExchanged) {
  for (int format = 0; format < 4; ++format) {
    const auto& table = picture_table(format);
    for (u32 pixel = 0; pixel < 65536; pixel += 97) {
      ASSERT_EQ(table[pixel], xrgb_of(expand_color16(format, pixel))) << format << " " << pixel;
    }
  }
  // Comparing addresses shows that an unknown format shares the 4444 table and does not get a copy
  // of it.
  EXPECT_EQ(&picture_table(7), &picture_table(2)) << "other formats read as 4444";
}

// A 3 x 2 picture in rows 5 pixels apart: the padding must not reach the output.
TEST(PixelConversion, PicturesBecomeRowsOfWordsAndRgbBytes) {
  const struct {
    int format;
    int bytes_per_pixel;
  } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}};
  for (const auto& c : cases) {
    // Filled with 0xEE, so a padding pixel that slipped into the output would differ from the
    // wanted words.
    std::vector<u8> bytes(static_cast<std::size_t>(5 * 2 * c.bytes_per_pixel), 0xEE);
    std::vector<u32> want;
    for (u32 y = 0; y < 2; ++y) {
      for (u32 x = 0; x < 3; ++x) {
        u8* p = bytes.data() + (y * 5 + x) * c.bytes_per_pixel;
        // The first pixel is 0x80402010 + 0x01234567 = 0x81636577. Format 3 turns it into
        // 0x00776563, dropping the top byte, while the 16-bit formats use only 0x6577. Later
        // products wrap, which is well defined for u32.
        const u32 value = 0x80402010u * (y * 3 + x + 1) + 0x01234567u;
        for (int i = 0; i < c.bytes_per_pixel; ++i) p[i] = static_cast<u8>(value >> (8 * i));
        want.push_back(c.format == 3 ? xrgb_of(value) : xrgb_of(expand_color16(c.format, value & 0xFFFF)));
      }
    }
    const FramePicture picture{bytes.data(), 5, 3, 2, c.format};
    // Starts with two stale words, so the conversion has to replace the contents and set the size
    // to 6.
    std::vector<u32> words = {1, 2};
    convert_to_xrgb(picture, words);
    EXPECT_EQ(words, want) << "format " << c.format;

    const std::vector<u8> rgb = picture_rgb(picture);
    ASSERT_EQ(rgb.size(), 18u);
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(rgb[3 * i], want[i] >> 16 & 0xFF) << "red first";
      EXPECT_EQ(rgb[3 * i + 1], want[i] >> 8 & 0xFF);
      EXPECT_EQ(rgb[3 * i + 2], want[i] & 0xFF);
    }
  }
}

TEST(PixelConversion, RgbBytesAndWordsRoundTrip) {
  const std::vector<u32> words = {0x00000000, 0x00FFFFFF, 0x00123456, 0x00FF0001, 0x0000FF00};
  const std::vector<u8> rgb = xrgb_to_rgb(words);
  EXPECT_EQ(rgb, (std::vector<u8>{0, 0, 0, 255, 255, 255, 0x12, 0x34, 0x56, 0xFF, 0, 1, 0, 0xFF, 0}));
  // The filler has a nonzero top byte, so the comparison also proves that each word is written
  // whole, with its top byte cleared.
  std::vector<u32> back(words.size(), 0xDEADBEEF);
  rgb_to_xrgb(rgb.data(), back);
  EXPECT_EQ(back, words);
  // The overload that writes to a pointer needs room for three bytes per word beforehand.
  std::vector<u8> in_place(rgb.size(), 0);
  xrgb_to_rgb(words, in_place.data());
  EXPECT_EQ(in_place, rgb);
}

}  // namespace
}  // namespace talvok
