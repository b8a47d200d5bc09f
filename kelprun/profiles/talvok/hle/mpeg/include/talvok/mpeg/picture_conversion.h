#pragma once
#include <span>

#include "kelprun/types.h"

namespace talvok {

// Planes of a 4:2:0 picture: Y width x height, Cb and Cr (width/2) x (height/2).
struct YcbcrPlanes {
  std::span<const kelprun::u8> y, cb, cr;
  kelprun::i32 width = 0, height = 0;
};

// One pixel by the integer BT.601 studio-range conversion of the MPEG records: the 8888 word
// A << 24 | B << 16 | G << 8 | R with alpha 255.
kelprun::u32 ycbcr_to_rgba(kelprun::u8 y, kelprun::u8 cb, kelprun::u8 cr);

// Columns column .. column + width - 1 of every line into `out` (width words a line); columns
// past the picture's right edge are black with alpha 255. False when `out` or a plane is too
// small, or the picture's sides are not even.
bool convert_strip(const YcbcrPlanes& picture, kelprun::i32 column, kelprun::i32 width,
                   std::span<kelprun::u32> out);

}  // namespace talvok
