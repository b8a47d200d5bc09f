#pragma once
#include <vector>

#include "kelprun/types.h"

// TGA files: types 1 and 2 (colour-mapped, true-colour) and their run-length forms 9 and 10.
// Pixels are given top row first: indices (8 bits), 16-bit words, 0xRRGGBB (24) or
// 0xAARRGGBB (32).
namespace talvok::asset_writer {

struct TgaPicture {
  kelprun::u8 image_type = 2;
  kelprun::u16 width = 0;
  kelprun::u16 height = 0;
  kelprun::u8 depth = 24;
  bool top_down = false;
  kelprun::u8 map_bits = 24;  // colour-map entries: 24 (0xRRGGBB) or 32 (0xAARRGGBB)
  std::vector<kelprun::u32> colour_map;
  std::vector<kelprun::u32> pixels;
  kelprun::u8 id_length = 0;
};

std::vector<kelprun::u8> write_tga(const TgaPicture& picture);

}  // namespace talvok::asset_writer
