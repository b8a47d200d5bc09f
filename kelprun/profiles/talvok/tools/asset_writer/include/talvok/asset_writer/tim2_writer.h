#pragma once
#include <vector>

#include "kelprun/types.h"

// TIM2 files: pictures with their levels (source bytes as the file stores them, tight rows)
// and palettes.
namespace talvok::asset_writer {

struct Tim2Picture {
  kelprun::u8 image_type = 1;  // 1 16-bit, 2 24-bit, 3 32-bit, 4 4-bit index, 5 8-bit index
  kelprun::u16 width = 0;
  kelprun::u16 height = 0;
  std::vector<std::vector<kelprun::u8>> levels;  // the mipmap count is their number
  kelprun::u8 palette_type = 0;  // bits 0-2 colour type, bit 7 linear order
  kelprun::u16 colours = 0;
  std::vector<kelprun::u8> palette;
};

// The file; `aligned` starts the pictures at 128 instead of 16.
std::vector<kelprun::u8> write_tim2(const std::vector<Tim2Picture>& pictures, bool aligned = false);

}  // namespace talvok::asset_writer
