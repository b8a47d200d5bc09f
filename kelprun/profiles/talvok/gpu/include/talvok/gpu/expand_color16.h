#pragma once
#include "kelprun/types.h"

namespace talvok {

// The 16-bit pixel formats of the GE, as its colour and CLUT registers number them.
enum Color16Format : int { kFormat5650 = 0, kFormat5551 = 1, kFormat4444 = 2 };

// Widens a 16-bit pixel to 32-bit colour, red in the low byte, then green, blue, alpha: 5- and
// 6-bit channels repeat their top bits into the low ones, 4-bit channels are times 17; 5650 has
// alpha 255, 5551 alpha 0 or 255 from bit 15. Formats other than 5650 and 5551 read as 4444.
constexpr kelprun::u32 expand_color16(int format, kelprun::u32 pixel) {
  const auto five = [](kelprun::u32 c) { return (c << 3) | (c >> 2); };
  if (format == kFormat5650) {
    const kelprun::u32 g = (pixel >> 5) & 0x3F;
    return five(pixel & 0x1F) | (((g << 2) | (g >> 4)) << 8) | (five((pixel >> 11) & 0x1F) << 16) | 0xFF000000u;
  }
  if (format == kFormat5551) {
    return five(pixel & 0x1F) | (five((pixel >> 5) & 0x1F) << 8) | (five((pixel >> 10) & 0x1F) << 16) |
           ((pixel & 0x8000) != 0 ? 0xFF000000u : 0u);
  }
  return (pixel & 0xF) * 17 | (((pixel >> 4) & 0xF) * 17 << 8) | (((pixel >> 8) & 0xF) * 17 << 16) |
         (((pixel >> 12) & 0xF) * 17 << 24);
}

}  // namespace talvok
