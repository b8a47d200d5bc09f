/*
 * Converts framebuffer pixels to packed XRGB words, and those words to and from RGB bytes. The
 * 16-bit formats go through tables with an entry for every possible pixel, while format 3 is read
 * as four bytes a pixel. Rows are read at the picture's stride but written without gaps, so the
 * output holds exactly width times height words.
 */
#include "talvok/gpu/pixel_conversion.h"

#include <memory>

#include "talvok/gpu/expand_color16.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;
using Table = std::array<u32, 65536>;

std::unique_ptr<Table> build_table(int format) {
  auto table = std::make_unique<Table>();
  for (u32 pixel = 0; pixel < table->size(); ++pixel) {
    // The expanded colour has red in its low byte and XRGB has it in the third, so the outer two
    // swap: 0x332211 becomes 0x112233. The top byte is left 0.
    const u32 c = expand_color16(format, pixel);
    (*table)[pixel] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  }
  return table;
}

}  // namespace

const Table& picture_table(int format) {
  // All three tables are built on the first call, whichever format is asked for, and kept until
  // the program ends.
  static const std::unique_ptr<Table> tables[3] = {build_table(kFormat5650), build_table(kFormat5551),
                                                   build_table(kFormat4444)};
  // A format outside 0 to 2 uses the 4444 table instead of indexing past the array.
  return *tables[format >= 0 && format < 3 ? format : 2];
}

void convert_to_xrgb(const FramePicture& picture, std::vector<u32>& out) {
  const std::size_t width = static_cast<std::size_t>(picture.width);
  const std::size_t height = static_cast<std::size_t>(picture.height);
  out.resize(width * height);
  u32* row_out = out.data();
  if (picture.format == 3) {
    for (std::size_t y = 0; y < height; ++y, row_out += width) {
      // The stride counts pixels, not bytes, hence the factor of 4 here and 2 for the 16-bit
      // formats.
      const u8* row = picture.pixels + y * picture.stride * 4;
      for (std::size_t x = 0; x < width; ++x) {
        const u8* p = row + x * 4;
        row_out[x] = static_cast<u32>(p[0]) << 16 | static_cast<u32>(p[1]) << 8 | p[2];
      }
    }
    return;
  }
  const Table& table = picture_table(picture.format);
  for (std::size_t y = 0; y < height; ++y, row_out += width) {
    const u8* row = picture.pixels + y * picture.stride * 2;
    // Pixels are stored low byte first: bytes 0x34, 0x12 look up entry 0x1234.
    for (std::size_t x = 0; x < width; ++x) row_out[x] = table[row[2 * x] | row[2 * x + 1] << 8];
  }
}

void xrgb_to_rgb(std::span<const u32> xrgb, u8* rgb) {
  for (std::size_t i = 0; i < xrgb.size(); ++i) {
    rgb[3 * i] = static_cast<u8>(xrgb[i] >> 16);
    rgb[3 * i + 1] = static_cast<u8>(xrgb[i] >> 8);
    rgb[3 * i + 2] = static_cast<u8>(xrgb[i]);
  }
}

std::vector<u8> xrgb_to_rgb(std::span<const u32> xrgb) {
  std::vector<u8> rgb(xrgb.size() * 3);
  xrgb_to_rgb(xrgb, rgb.data());
  return rgb;
}

void rgb_to_xrgb(const u8* rgb, std::span<u32> xrgb) {
  for (std::size_t i = 0; i < xrgb.size(); ++i) {
    // The top byte becomes 0, so an XRGB word that had bits there does not survive a round trip
    // through RGB.
    xrgb[i] = u32{rgb[3 * i]} << 16 | u32{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  }
}

std::vector<u8> picture_rgb(const FramePicture& picture) {
  std::vector<u32> words;
  convert_to_xrgb(picture, words);
  return xrgb_to_rgb(words);
}

}  // namespace talvok
