/*
 * Turns one row of file pixels into the stored layout, with red in the lowest bits and the first
 * 4-bit pixel in the low nibble where the conversion reorders them. A loader asks for the source
 * row's size to step through its file, then passes each row on with the same conversion. Nothing
 * here checks bounds, so the caller must have made sure that both rows are long enough.
 */
#include "render3d/image/img_convert.h"

#include "sdk/string.h"

namespace {

// Green stays in place while the outer fields trade places, and the top bit is set for alpha:
// 0x7C00 becomes 0x801F.
uint16_t exchange_red_blue_555(uint32_t value) {
  return static_cast<uint16_t>((value & 0x1F) << 10 | (value & 0x3E0) | (value >> 10 & 0x1F) | 0x8000);
}

uint16_t exchange_red_blue_565(uint32_t value) {
  return static_cast<uint16_t>((value & 0x1F) << 11 | (value & 0x7E0) | (value >> 11 & 0x1F));
}

}  // namespace

uint32_t img_source_bytes(ImgConversion conversion) {
  switch (conversion) {
    case kImgCopy4:
    case kImgCopy8:
    case kImgSwapNibbles:
      return 1;
    case kImgCopy16:
    case kImgXrgb1555:
    case kImgRgb565:
      return 2;
    case kImgBgrToRgba:
      return 3;
    case kImgBgraToRgba:
    case kImgRgbaHalfAlpha:
      return 4;
  }
  return 0;
}

uint32_t img_source_row_bytes(ImgConversion conversion, uint32_t width) {
  // An odd last pixel still takes a whole byte: 5 pixels need 3.
  if (conversion == kImgSwapNibbles || conversion == kImgCopy4) return (width + 1) / 2;
  return width * img_source_bytes(conversion);
}

void img_convert_row(ImgConversion conversion, const uint8_t* from, uint8_t* to, uint32_t width) {
  switch (conversion) {
    case kImgCopy4:
    case kImgCopy8:
    case kImgCopy16:
      memcpy(to, from, img_source_row_bytes(conversion, width));
      return;
    case kImgSwapNibbles:
      for (uint32_t i = 0; i < (width + 1) / 2; ++i) {
        // 0x12 becomes 0x21. With an odd width the unused half of the last byte is swapped along.
        to[i] = static_cast<uint8_t>(from[i] << 4 | from[i] >> 4);
      }
      return;
    case kImgXrgb1555:
    case kImgRgb565:
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t value = static_cast<uint32_t>(from[2 * x] | from[2 * x + 1] << 8);
        const uint16_t stored = conversion == kImgXrgb1555 ? exchange_red_blue_555(value)
                                                           : exchange_red_blue_565(value);
        to[2 * x] = static_cast<uint8_t>(stored);
        to[2 * x + 1] = static_cast<uint8_t>(stored >> 8);
      }
      return;
    case kImgBgrToRgba:
    case kImgBgraToRgba:
      for (uint32_t x = 0; x < width; ++x) {
        const uint8_t* pixel = from + x * img_source_bytes(conversion);
        // The source and target must not overlap: this write would destroy pixel[0] before it is
        // read two lines on.
        to[4 * x] = pixel[2];
        to[4 * x + 1] = pixel[1];
        to[4 * x + 2] = pixel[0];
        to[4 * x + 3] = conversion == kImgBgrToRgba ? 255 : pixel[3];
      }
      return;
    case kImgRgbaHalfAlpha:
      for (uint32_t x = 0; x < width; ++x) {
        const uint8_t* pixel = from + 4 * x;
        // An alpha of 64 gives 127 and 128 gives 255; 200 would give 398, hence the limit below.
        const uint32_t alpha = pixel[3] * 255u / 128u;
        to[4 * x] = pixel[0];
        to[4 * x + 1] = pixel[1];
        to[4 * x + 2] = pixel[2];
        to[4 * x + 3] = static_cast<uint8_t>(alpha > 255 ? 255 : alpha);
      }
      return;
  }
}
