#pragma once
// The pieces every canvas draw is built from: the blend of one pixel, a rectangle clipped
// to the canvas before any loop runs, and the blend of one colour along a row.
#include <algorithm>

#include "talvok/canvas/canvas.h"

namespace talvok {

inline u32 blend_over(u32 destination, u32 colour) {
  const u32 a = colour >> 24;
  if (a == 0) return destination;
  if (a == 255) return colour | 0xFF000000u;
  u32 result = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const u32 c = (colour >> shift) & 0xFF, d = (destination >> shift) & 0xFF;
    result |= ((c * a + d * (255 - a) + 127) / 255) << shift;
  }
  return result;
}

// Rows y0..y1-1 and columns x0..x1-1 of the canvas; empty when the rectangle misses it.
struct ClippedRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Coordinates in 64 bits, so x + w cannot overflow.
inline ClippedRect clip_rect(long x, long y, long w, long h) {
  ClippedRect rect;
  rect.x0 = static_cast<int>(std::clamp<long>(x, 0, Canvas::kWidth));
  rect.x1 = static_cast<int>(std::clamp<long>(x + std::max(w, 0L), rect.x0, Canvas::kWidth));
  rect.y0 = static_cast<int>(std::clamp<long>(y, 0, Canvas::kHeight));
  rect.y1 = static_cast<int>(std::clamp<long>(y + std::max(h, 0L), rect.y0, Canvas::kHeight));
  return rect;
}

// One colour over columns x0..x1-1 of a row: the per-channel products of the colour are
// worked out once, so each pixel costs three multiplies and no branch on the alpha.
inline void blend_span(Canvas& canvas, int row, int x0, int x1, u32 colour) {
  const u32 a = colour >> 24;
  if (a == 0 || x0 >= x1) return;
  u32* pixels = canvas.pixels.data() + static_cast<std::size_t>(row) * Canvas::kWidth;
  if (a == 255) {
    std::fill(pixels + x0, pixels + x1, colour | 0xFF000000u);
    return;
  }
  const u32 inverse = 255 - a;
  const u32 r = ((colour >> 16) & 0xFF) * a + 127, g = ((colour >> 8) & 0xFF) * a + 127, b = (colour & 0xFF) * a + 127;
  for (int x = x0; x < x1; ++x) {
    const u32 d = pixels[x];
    // The division by the constant 255 compiles to a multiply; the result is the rule's.
    const u32 nr = (r + ((d >> 16) & 0xFF) * inverse) / 255;
    const u32 ng = (g + ((d >> 8) & 0xFF) * inverse) / 255;
    const u32 nb = (b + (d & 0xFF) * inverse) / 255;
    pixels[x] = 0xFF000000u | nr << 16 | ng << 8 | nb;
  }
}

}  // namespace talvok
