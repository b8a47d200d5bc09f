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

// One colour over columns x0..x1-1 of a row, by the blending rule. The colour's products
// are worked out once; red and blue share one 32-bit word (16-bit lanes: every sum is at most
// 255 * 255 + 127, so no lane carries into the next), and n / 255 is (n + (n >> 8) + 1) >> 8,
// exact for every n below 65535.
inline void blend_span(Canvas& canvas, int row, int x0, int x1, u32 colour) {
  const u32 a = colour >> 24;
  if (a == 0 || x0 >= x1) return;
  u32* pixels = canvas.pixels.data() + static_cast<std::size_t>(row) * Canvas::kWidth;
  if (a == 255) {
    std::fill(pixels + x0, pixels + x1, colour | 0xFF000000u);
    return;
  }
  const u32 inverse = 255 - a;
  const u32 red_blue = (colour & 0xFF00FFu) * a + 0x007F007Fu;
  const u32 green = ((colour >> 8) & 0xFF) * a + 127;
  const auto blend = [&](u32 d) {
    u32 rb = red_blue + (d & 0xFF00FFu) * inverse;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00010001u) >> 8) & 0x00FF00FFu;
    u32 g = green + ((d >> 8) & 0xFF) * inverse;
    g = (g + (g >> 8) + 1) >> 8;
    return 0xFF000000u | rb | g << 8;
  };
  // Runs of a fixed length let the compiler work on several pixels at once.
  constexpr int kRun = 8;
  int x = x0;
  for (; x + kRun <= x1; x += kRun) {
    for (int k = 0; k < kRun; ++k) pixels[x + k] = blend(pixels[x + k]);
  }
  for (; x < x1; ++x) pixels[x] = blend(pixels[x]);
}

}  // namespace talvok
