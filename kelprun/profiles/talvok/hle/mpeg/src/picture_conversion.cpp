// YCbCr pictures to the GE's 32-bit colour, one vertical strip at a time.
#include <algorithm>
#include <vector>

#include "shared/mpeg_records.h"
#include "talvok/mpeg/picture_conversion.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u8;

namespace {

// The chroma terms of a pixel pair, the rounding half included.
struct ChromaTerms {
  i32 red, green, blue;
};

ChromaTerms chroma_terms(u8 cb, u8 cr) {
  const i32 d = static_cast<i32>(cb) - 128;
  const i32 e = static_cast<i32>(cr) - 128;
  // The terms are scaled by 256, so 128 is the half that makes the later shift round. Neutral
  // chroma, cb = cr = 128, gives d = e = 0 and leaves 128 in each term.
  return {kMpegCoefficientRedCr * e + 128, 128 - kMpegCoefficientGreenCb * d - kMpegCoefficientGreenCr * e,
          kMpegCoefficientBlueCb * d + 128};
}

inline u32 clamp_byte(i32 v) {
  // The shift keeps the sign, so a negative sum stays negative and clamps to 0: -256 becomes -1,
  // then 0, while 65536 becomes 256, then 255.
  v >>= 8;
  return static_cast<u32>(v < 0 ? 0 : v > 255 ? 255 : v);
}

inline u32 pixel(u8 y, const ChromaTerms& t) {
  // Luma 16 is black: with neutral chroma each sum is 128, which shifts down to 0, and the pixel
  // is 0xFF000000. Red lies in the lowest byte and alpha is full.
  const i32 c = kMpegCoefficientY * (static_cast<i32>(y) - 16);
  return 0xFF000000u | clamp_byte(c + t.blue) << 16 | clamp_byte(c + t.green) << 8 | clamp_byte(c + t.red);
}

}  // namespace

u32 ycbcr_to_rgba(u8 y, u8 cb, u8 cr) { return pixel(y, chroma_terms(cb, cr)); }

bool convert_strip(const YcbcrPlanes& p, i32 column, i32 width, std::span<u32> out) {
  if (width <= 0 || column < 0 || p.width <= 0 || p.height <= 0 || p.width % 2 || p.height % 2) return false;
  const std::size_t luma = static_cast<std::size_t>(p.width) * p.height;
  // Chroma is halved in both directions. The even sizes demanded above make the quarter exact: 480
  // by 272 is 130560 luma bytes and 32640 of each chroma.
  if (p.y.size() < luma || p.cb.size() < luma / 4 || p.cr.size() < luma / 4) return false;
  if (out.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(p.height)) return false;
  const i32 chroma_width = p.width / 2;
  // Columns of the strip that lie in the picture. For a 480 wide picture, column 384 and width 128
  // give 96, and the other 32 pixels of each row are filled with opaque black; a column past the
  // edge gives 0.
  const i32 inside = std::clamp(p.width - column, 0, width);
  // Two lines share a chroma line: its terms are worked out once for both.
  std::vector<ChromaTerms> terms(static_cast<std::size_t>(inside));
  for (i32 line = 0; line < p.height; ++line) {
    if (line % 2 == 0) {
      const u8* cb = p.cb.data() + static_cast<std::size_t>(line / 2) * chroma_width;
      const u8* cr = p.cr.data() + static_cast<std::size_t>(line / 2) * chroma_width;
      for (i32 x = 0; x < inside; ++x) terms[x] = chroma_terms(cb[(column + x) / 2], cr[(column + x) / 2]);
    }
    const u8* y = p.y.data() + static_cast<std::size_t>(line) * p.width + column;
    u32* row = out.data() + static_cast<std::size_t>(line) * width;
    for (i32 x = 0; x < inside; ++x) row[x] = pixel(y[x], terms[x]);
    std::fill(row + inside, row + width, 0xFF000000u);
  }
  return true;
}

}  // namespace talvok
