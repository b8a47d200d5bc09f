// Pixel conversions the loaders share: one source row into one stored row.
#pragma once

#include <stdint.h>

// How a source pixel becomes a stored one.
enum ImgConversion {
  kImgCopy4,         // two 4-bit pixels a byte, as they are
  kImgCopy8,         // one byte, as it is
  kImgCopy16,        // 16-bit pixels as they are
  kImgBgrToRgba,     // B, G, R -> R, G, B, 255
  kImgBgraToRgba,    // B, G, R, A -> R, G, B, A
  kImgRgbaHalfAlpha, // R, G, B, A (128 = opaque) -> R, G, B, min(255, A * 255 / 128)
  kImgXrgb1555,      // x-R5-G5-B5 -> R5-G5-B5 with alpha set
  kImgRgb565,        // R5-G6-B5 -> B5-G6-R5 (red and blue exchanged)
  kImgSwapNibbles,   // two 4-bit pixels a byte, the first in the high nibble
};

// Bytes of one source pixel (the 4-bit kind: 1 for two pixels).
uint32_t img_source_bytes(ImgConversion conversion);
// Bytes of `width` source pixels.
uint32_t img_source_row_bytes(ImgConversion conversion, uint32_t width);
void img_convert_row(ImgConversion conversion, const uint8_t* from, uint8_t* to, uint32_t width);
