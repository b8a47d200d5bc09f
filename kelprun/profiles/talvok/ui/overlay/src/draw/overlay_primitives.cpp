/*
 * Software drawing primitives for the overlay: rectangles, gradients, bordered panels, discs,
 * lines and fading bars. The shapes either blend through overlay_blend_pixel, which does its own
 * clipping, or replace pixels through overlay_store_span, which clips columns but leaves rows to
 * its caller. Each shape passes its unclipped bounds to s.mark. Soft edges come from a coverage of
 * 0 to 255, computed from the distance between a pixel's centre and the shape.
 */
#include "talvok/overlay/overlay_primitives.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "talvok/canvas/pixel_lanes.h"

namespace talvok {
namespace {

constexpr u32 kBorderTop = 0xFFE0BC60;
constexpr u32 kBorderBottom = 0xFF9C7A2C;
constexpr u32 kBorderSide = 0xFFC8A040;
constexpr u32 kHighlight = 0x6017222E;

u32 channel(u32 word, int shift) { return word >> shift & 0xFF; }

int coverage_of(double fraction) { return static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 255 + 0.5); }

}  // namespace

// Coverage and the colour's alpha combine into one effective alpha: 128 and 128 give (16384 + 127)
// / 255 = 64. The colour is multiplied by it, while the destination is scaled just by the
// remainder, so surface pixels are held with alpha already multiplied in. An effective alpha that
// rounds to 0 leaves the pixel untouched.
void overlay_blend_pixel(const OverlaySurface& s, int x, int y, u32 colour, int coverage) {
  if (s.pixels == nullptr || x < 0 || y < 0 || x >= s.width || y >= s.height || coverage <= 0) return;
  const u32 ea = (static_cast<u32>(std::min(coverage, 255)) * (colour >> 24) + 127) / 255;
  if (ea == 0) return;
  u32& d = s.pixels[static_cast<std::size_t>(y) * s.width + x];
  u32 out = std::min(ea + (channel(d, 24) * (255 - ea) + 127) / 255, 255u) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const u32 c = (ea * channel(colour, shift) + 127) / 255 + (channel(d, shift) * (255 - ea) + 127) / 255;
    out |= std::min(c, 255u) << shift;
  }
  d = out;
}

void overlay_fill_rect(const OverlaySurface& s, int x, int y, int w, int h, u32 colour) {
  s.mark(x, y, x + w, y + h);
  for (int row = std::max(y, 0); row < std::min(y + h, s.height); ++row) {
    for (int column = std::max(x, 0); column < std::min(x + w, s.width); ++column) {
      overlay_blend_pixel(s, column, row, colour, 255);
    }
  }
}

// Alpha is interpolated like the colour channels. The added 0.5 rounds to nearest, so 0 to 255 at
// t 0.5 gives 128.
u32 lerp_colour(u32 a, u32 b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  u32 out = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const double ac = channel(a, shift), bc = channel(b, shift);
    out |= static_cast<u32>((bc - ac) * t + ac + 0.5) << shift;
  }
  return out;
}

void overlay_gradient_rect(const OverlaySurface& s, int x, int y, int w, int h, u32 top, u32 bottom) {
  for (int i = 0; i < h; ++i) {
    // Dividing by h - 1 lands the last row exactly on the bottom colour; a single row would divide
    // by zero, so it takes the top colour.
    overlay_fill_rect(s, x, y + i, w, 1, lerp_colour(top, bottom, h < 2 ? 0.0 : static_cast<double>(i) / (h - 1)));
  }
  s.mark(x, y, x + w, y + h);
}

// Two thirds of the width in units of 480, rounded up first: 1920 gives 2 * 4 / 3 = 2, and 480
// gives 0, raised to 1.
int overlay_border(int width) { return std::max(1, 2 * ((width + 479) / 480) / 3); }

// Eight words a store (a plain fill of words is one word a store), the tail one by one.
void overlay_store_span(const OverlaySurface& s, int row, int from, int to, u32 word) {
  using namespace pixel_lanes;
  from = std::max(from, 0);
  to = std::min(to, s.width);
  // A zero word means leave the pixels alone, not clear them, so a panel with fill 0 keeps what
  // lies inside its border. The row is not checked here: callers pass one inside the surface, with
  // non-null pixels.
  if (word == 0 || from >= to) return;
  u32* out = s.pixels + static_cast<std::size_t>(row) * s.width + from;
  u32* const end = out + (to - from);
  const Lanes words = Lanes{} + word;
  for (; end - out >= static_cast<std::ptrdiff_t>(kLanes); out += kLanes) std::memcpy(out, &words, sizeof words);
  std::fill(out, end, word);
}

void overlay_gold_panel(const OverlaySurface& s, int x, int y, int w, int h, int n, int c, bool cut_left, u32 fill) {
  s.mark(x, y, x + w, y + h);
  if (s.pixels == nullptr) return;
  for (int i = std::max(0, -y); i < h && y + i < s.height; ++i) {
    const int row = y + i;
    // The cut corner loses one pixel less on each row down: with c 4, rows 0 to 3 lose 4, 3, 2 and
    // 1 pixels.
    const int cut = std::max(c - i, 0);
    const int left = cut_left ? x + cut : x, right = cut_left ? x + w : x + w - cut;
    if (i < n || i >= h - n) {
      overlay_store_span(s, row, left, right, i < n ? kBorderTop : kBorderBottom);
      continue;
    }
    // Side borders n wide at both ends of the row, the highlight or the fill between them.
    const int inner_left = std::min(left + n, right), inner_right = std::max(right - n, inner_left);
    overlay_store_span(s, row, left, inner_left, kBorderSide);
    overlay_store_span(s, row, inner_left, inner_right, i == n && n > 0 ? kHighlight : fill);
    overlay_store_span(s, row, std::max(inner_right, inner_left), right, kBorderSide);
    // Without the n test a borderless panel would still get a one-pixel diagonal, as the strip
    // below is n + 1 wide. That extra pixel makes the border thicker along the cut than down the
    // straight sides.
    if (cut == 0 || n == 0) continue;
    const int edge = cut_left ? x + cut : x + w - cut - n - 1;
    overlay_store_span(s, row, edge, edge + n + 1, kBorderSide);
  }
}

void overlay_framed_panel(const OverlaySurface& s, int x, int y, int w, int h, int corner, u32 fill, int border_on) {
  // Zero border width turns off the highlight row as well, leaving the fill alone.
  overlay_gold_panel(s, x, y, w, h, border_on > 0 ? overlay_border(s.width) : 0, corner, false, fill);
}

void overlay_disc(const OverlaySurface& s, float cx, float cy, float r, u32 colour) {
  const int top = static_cast<int>(cy - r) - 1, bottom = static_cast<int>(cy + r) + 1;
  const int left = static_cast<int>(cx - r) - 1, right = static_cast<int>(cx + r) + 1;
  s.mark(left, top, right + 1, top + static_cast<int>(2 * r) + 3);
  for (int py = top; py <= bottom; ++py) {
    for (int px = left; px <= right; ++px) {
      const double distance = std::hypot(px + 0.5 - cx, py + 0.5 - cy);
      // The edge is softened over one pixel: a centre exactly r away gets coverage 0.5, stored as
      // 128, and one half a pixel further out gets 0.
      overlay_blend_pixel(s, px, py, colour, coverage_of(r - distance + 0.5));
    }
  }
}

void overlay_thick_line(const OverlaySurface& s, float x0, float y0, float x1, float y1, float line_width,
                        u32 colour) {
  const double h = line_width / 2.0;
  const int left = static_cast<int>(std::floor(std::min(x0, x1) - h)) - 1;
  const int right = static_cast<int>(std::ceil(std::max(x0, x1) + h)) + 1;
  const int top = static_cast<int>(std::floor(std::min(y0, y1) - h)) - 1;
  const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + h)) + 1;
  s.mark(left, top, right + 1, bottom + 1);
  // The floor on the squared length keeps a line whose ends coincide from dividing by zero; it is
  // drawn as a round dot.
  const double bx = x1 - x0, by = y1 - y0, length2 = std::max(bx * bx + by * by, 1e-6);
  for (int py = top; py <= bottom; ++py) {
    for (int px = left; px <= right; ++px) {
      const double qx = px + 0.5 - x0, qy = py + 0.5 - y0;
      // Clamping t to the segment measures pixels beyond an end from the end point itself, which
      // gives the line round caps.
      const double t = std::clamp((qx * bx + qy * by) / length2, 0.0, 1.0);
      const double distance = std::hypot(qx - t * bx, qy - t * by);
      const double coverage = std::clamp(h - distance + 0.5, 0.0, 1.0);
      if (coverage > 0) overlay_blend_pixel(s, px, py, colour, coverage_of(coverage));
    }
  }
}

void overlay_fade_bar(const OverlaySurface& s, int x, int y, int w, int h, u32 colour, bool fade_right,
                      float threshold, u32 accent, int accent_rows) {
  s.mark(x, y, x + w, y + h);
  for (int i = 0; i < w; ++i) {
    const double o = static_cast<double>(fade_right ? i : w - 1 - i) / std::max(w - 1, 1);
    // The bar is solid up to the threshold, then r falls linearly to 0 at the far end. With
    // threshold 0.5, o 0.75 gives r 0.5.
    const double r = o <= threshold ? 1.0 : 1.0 - (o - threshold) / std::max(1.0 - threshold, 0.001);
    const double t = std::clamp(r, 0.0, 1.0);
    // The bar follows a smooth S-curve and the accent a square root, so the accent stays visible
    // further along: at t 0.5 they get 128 and 180.
    const int bar = coverage_of(t * t * (3 - 2 * t)), accented = coverage_of(std::sqrt(t));
    for (int j = 0; j < h; ++j) {
      const bool on_accent = accent != 0 && j < accent_rows;
      overlay_blend_pixel(s, x + i, y + j, on_accent ? accent : colour, on_accent ? accented : bar);
    }
  }
}

}  // namespace talvok
