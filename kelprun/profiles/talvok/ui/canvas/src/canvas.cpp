/*
 * Blends single pixels, flat and graded rectangles and round glows into the canvas, and copies the
 * finished picture out with its alpha bytes cleared. Positions are tested or clipped against the
 * canvas before a pixel is touched, because the row and pixel helpers underneath index the storage
 * without checking.
 */
#include "talvok/canvas/canvas.h"

#include <algorithm>
#include <cmath>

#include "canvas_span.h"

namespace talvok {

void canvas_blend_pixel(Canvas& canvas, int x, int y, u32 colour) {
  if (x < 0 || x >= Canvas::kWidth || y < 0 || y >= Canvas::kHeight) return;
  u32& pixel = pixel_at(canvas, x, y);
  pixel = blend_over(pixel, colour);
}

void canvas_fill_rect(Canvas& canvas, int x, int y, int w, int h, u32 colour) {
  if (w <= 0 || h <= 0) return;
  const ClippedRect rect = clip_rect(x, y, w, h);
  for (int row = rect.y0; row < rect.y1; ++row) blend_span(canvas, row, rect.x0, rect.x1, colour);
}

void canvas_gradient_rect(Canvas& canvas, int x, int y, int w, int h, u32 top, u32 bottom) {
  if (w <= 0 || h <= 0) return;
  const ClippedRect rect = clip_rect(x, y, w, h);
  const long divisor = std::max(h - 1, 1);
  for (int row = rect.y0; row < rect.y1; ++row) {
    // Counted from the unclipped top y, so a rectangle partly above the canvas keeps the right
    // colours in its visible rows. With h = 3 the rows get t = 0, 127 and 255; with h = 1 the
    // divisor of 1 gives t = 0, the top colour.
    const u32 t = static_cast<u32>(static_cast<long>(row - y) * 255 / divisor);
    u32 colour = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const u32 a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
      colour |= ((t * b + (255 - t) * a) / 255) << shift;
    }
    blend_span(canvas, row, rect.x0, rect.x1, colour);
  }
}

void canvas_glow(Canvas& canvas, int cx, int cy, int radius, u32 colour) {
  if (radius <= 0) return;
  const long r = radius;
  const ClippedRect rect = clip_rect(static_cast<long>(cx) - r, static_cast<long>(cy) - r, 2 * r + 1, 2 * r + 1);
  const double strength = colour >> 24;
  const auto blend = [&](long x, long y, u32 alpha) {
    if (x < rect.x0 || x >= rect.x1 || y < rect.y0 || y >= rect.y1) return;
    u32& pixel = pixel_at(canvas, static_cast<int>(x), static_cast<int>(y));
    pixel = blend_over(pixel, alpha << 24 | (colour & 0xFFFFFF));
  };
  // The alpha depends on the distance alone: worked out once for each offset of a quadrant
  // and given to the up to four pixels at that offset (each pixel is blended once).
  for (long dy = 0; dy < r; ++dy) {
    for (long dx = 0; dx * dx + dy * dy < r * r; ++dx) {
      const double d = std::hypot(static_cast<double>(dx), static_cast<double>(dy)) / r;
      if (d >= 1.0) continue;
      // Truncated to a whole alpha: for r = 10, dx = 3, dy = 4 and strength 255, d is 0.5 and the
      // alpha 63.
      const u32 alpha = static_cast<u32>((1.0 - d) * (1.0 - d) * strength);
      blend(cx + dx, cy + dy, alpha);
      // An offset of 0 mirrors onto itself, so without these tests the pixels on the two axes
      // would be blended twice and stand out as a cross.
      if (dx != 0) blend(cx - dx, cy + dy, alpha);
      if (dy != 0) blend(cx + dx, cy - dy, alpha);
      if (dx != 0 && dy != 0) blend(cx - dx, cy - dy, alpha);
    }
  }
}

void canvas_export(const Canvas& canvas, std::vector<u32>& out) {
  out.resize(Canvas::kPixels);
  std::transform(canvas.pixels.begin(), canvas.pixels.end(), out.begin(), [](u32 p) { return p & 0xFFFFFF; });
}

}  // namespace talvok
