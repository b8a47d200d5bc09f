#pragma once
#include <optional>
#include <vector>

#include "kelprun/types.h"

// BMP files (information header of 40 bytes). Pixels are given top row first: palette
// indices (4, 8 bits), 16-bit words, 0xRRGGBB (24 bits) or 0xAARRGGBB (32 bits).
namespace talvok::asset_writer {

struct BmpPicture {
  kelprun::u16 bits = 24;
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;  // negative: rows stored top-down
  bool compressed = false;  // RLE4 / RLE8 for 4 and 8 bits; 16 bits: R5-G6-B5 words
  std::vector<kelprun::u32> palette;  // 0xRRGGBB
  std::vector<kelprun::u32> pixels;
  std::optional<std::vector<kelprun::u8>> raw_data;  // stored as the pixel data when set
};

std::vector<kelprun::u8> write_bmp(const BmpPicture& picture);

}  // namespace talvok::asset_writer
