#pragma once
// The pieces every canvas draw is built from: the blend of one pixel, a rectangle clipped
// to the canvas before any loop runs, and the blend of one colour along a row.
#include <algorithm>

#include "talvok/canvas/canvas.h"

namespace talvok {

// A colour of alpha 1 to 254 worked out for the blending rule: red and blue share one
// 32-bit word in 16-bit lanes (every sum is at most 255 * 255 + 127, so no lane carries into
// the next), and n / 255 is (n + (n >> 8) + 1) >> 8, exact for every n below 65535.
struct BlendTerms {
  u32 red_blue, green, inverse;
  explicit BlendTerms(u32 colour)
      : red_blue((colour & 0xFF00FFu) * (colour >> 24) + 0x007F007Fu),
        green(((colour >> 8) & 0xFF) * (colour >> 24) + 127),
        inverse(255 - (colour >> 24)) {}
  u32 over(u32 d) const {
    u32 rb = red_blue + (d & 0xFF00FFu) * inverse;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00010001u) >> 8) & 0x00FF00FFu;
    u32 g = green + ((d >> 8) & 0xFF) * inverse;
    g = (g + (g >> 8) + 1) >> 8;
    return 0xFF000000u | rb | g << 8;
  }
};

inline u32 blend_over(u32 destination, u32 colour) {
  const u32 a = colour >> 24;
  if (a == 0) return destination;
  if (a == 255) return colour | 0xFF000000u;
  return BlendTerms(colour).over(destination);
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

// One colour over columns x0..x1-1 of a row, its terms worked out once.
inline void blend_span(Canvas& canvas, int row, int x0, int x1, u32 colour) {
  const u32 a = colour >> 24;
  if (a == 0 || x0 >= x1) return;
  u32* pixels = canvas.pixels.data() + static_cast<std::size_t>(row) * Canvas::kWidth;
  if (a == 255) {
    std::fill(pixels + x0, pixels + x1, colour | 0xFF000000u);
    return;
  }
  const BlendTerms terms(colour);
  // Runs of a fixed length let the compiler work on several pixels at once.
  constexpr int kRun = 8;
  int x = x0;
  for (; x + kRun <= x1; x += kRun) {
    for (int k = 0; k < kRun; ++k) pixels[x + k] = terms.over(pixels[x + k]);
  }
  for (; x < x1; ++x) pixels[x] = terms.over(pixels[x]);
}

// The pixel at a position already clipped to the canvas.
inline u32& pixel_at(Canvas& canvas, int x, int y) {
  return canvas.pixels[static_cast<std::size_t>(y) * Canvas::kWidth + static_cast<std::size_t>(x)];
}

}  // namespace talvok
