// YCbCr pictures to the GE's 32-bit colour, one vertical strip at a time.
#include <algorithm>

#include "shared/mpeg_records.h"
#include "talvok/mpeg/picture_conversion.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u8;

u32 ycbcr_to_rgba(u8 y, u8 cb, u8 cr) {
  const i32 c = kMpegCoefficientY * (static_cast<i32>(y) - 16);
  const i32 d = static_cast<i32>(cb) - 128;
  const i32 e = static_cast<i32>(cr) - 128;
  const auto clamp = [](i32 v) { return static_cast<u32>(std::clamp(v >> 8, 0, 255)); };
  const u32 r = clamp(c + kMpegCoefficientRedCr * e + 128);
  const u32 g = clamp(c - kMpegCoefficientGreenCb * d - kMpegCoefficientGreenCr * e + 128);
  const u32 b = clamp(c + kMpegCoefficientBlueCb * d + 128);
  return 0xFF000000u | b << 16 | g << 8 | r;
}

bool convert_strip(const YcbcrPlanes& p, i32 column, i32 width, std::span<u32> out) {
  if (width <= 0 || column < 0 || p.width <= 0 || p.height <= 0 || p.width % 2 || p.height % 2) return false;
  const std::size_t luma = static_cast<std::size_t>(p.width) * p.height;
  if (p.y.size() < luma || p.cb.size() < luma / 4 || p.cr.size() < luma / 4) return false;
  if (out.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(p.height)) return false;
  const i32 chroma_width = p.width / 2;
  for (i32 line = 0; line < p.height; ++line) {
    const u8* y = p.y.data() + static_cast<std::size_t>(line) * p.width;
    const u8* cb = p.cb.data() + static_cast<std::size_t>(line / 2) * chroma_width;
    const u8* cr = p.cr.data() + static_cast<std::size_t>(line / 2) * chroma_width;
    u32* row = out.data() + static_cast<std::size_t>(line) * width;
    const i32 inside = std::clamp(p.width - column, 0, width);
    for (i32 x = 0; x < inside; ++x) {
      const i32 at = column + x;
      row[x] = ycbcr_to_rgba(y[at], cb[at / 2], cr[at / 2]);
    }
    std::fill(row + inside, row + width, 0xFF000000u);
  }
  return true;
}

}  // namespace talvok
