/*
 * Draws the nameplates' small marks from plain shapes instead of pictures. The emblem is built
 * from rectangles in fractional units, the diamond is shaded pixel by pixel, and the link badge is
 * made of discs and thick lines. Each mark lays down a dark surround first and its bright parts
 * over it.
 */
#include "panels/nameplate_marks.h"

#include <algorithm>
#include <cmath>

#include "talvok/overlay/overlay_primitives.h"

namespace talvok {
namespace {

constexpr u32 kShadow = 0xE008101C;
constexpr u32 kLight = 0xFFE8F0F8;
constexpr u32 kGrey = 0xFFA8B8C8;

struct UnitRect {
  double x, y, w, h;
};

// A rectangle in units, its edges rounded to pixels separately, at least one pixel each way.
void fill_unit_rect(const OverlaySurface& s, double u, int x, int y, UnitRect r, u32 colour, double grow_x = 0,
                    double grow_y = 0) {
  // Parts that share an edge in units round to the same pixel, so no gap opens between them. With
  // u = 2 the emblem's screen covers x 0 to 13 and y 1 to 11. The growth loses its fraction.
  const int left = static_cast<int>(r.x * u + 0.5) - static_cast<int>(grow_x);
  const int top = static_cast<int>(r.y * u + 0.5) - static_cast<int>(grow_y);
  const int right = static_cast<int>((r.x + r.w) * u + 0.5) + static_cast<int>(grow_x);
  const int bottom = static_cast<int>((r.y + r.h) * u + 0.5) + static_cast<int>(grow_y);
  overlay_fill_rect(s, x + left, y + top, std::max(right - left, 1), std::max(bottom - top, 1), colour);
}

}  // namespace

void draw_nameplate_emblem(const OverlaySurface& s, double u, int x, int y) {
  const double grow = std::max(0.5 * u, 1.0);
  const UnitRect screen{0, 0.5, 6.6, 5}, base{1.4, 7.1, 3.8, 1.2}, tower{7.2, 0, 2.8, 9}, stand{2.6, 5.5, 1.4, 1.6};
  // Every shadow goes down before any bright part. At u = 1 the tower's shadow reaches one pixel
  // into the screen and would darken it if drawn later.
  for (const UnitRect& r : {screen, base, tower}) fill_unit_rect(s, u, x, y, r, kShadow, grow, grow);
  // The stand's shadow grows sideways only, as its top and bottom meet the screen and the base.
  fill_unit_rect(s, u, x, y, stand, kShadow, grow, 0);
  fill_unit_rect(s, u, x, y, screen, kLight);
  fill_unit_rect(s, u, x, y, {0.8, 1.2, 5, 3.4}, 0xFF1C3450);
  fill_unit_rect(s, u, x, y, {0.8, 1.2, 2, 0.8}, 0xFF3C6488);
  fill_unit_rect(s, u, x, y, stand, kGrey);
  fill_unit_rect(s, u, x, y, base, kLight);
  fill_unit_rect(s, u, x, y, tower, kLight);
  fill_unit_rect(s, u, x, y, {9.3, 0, 0.7, 9}, kGrey);
  fill_unit_rect(s, u, x, y, {7.7, 1.2, 1.6, 0.6}, 0xFF4A5868);
  fill_unit_rect(s, u, x, y, {7.7, 2.4, 1.6, 0.6}, 0xFF4A5868);
  fill_unit_rect(s, u, x, y, {8.2, 6.6, 0.8, 0.8}, 0xFF48E4FF);
}

void draw_rank_badge(const OverlaySurface& s, double cx, double cy, double q, double d, u32 c) {
  const double outer = q + std::max(0.6 * d, 1.0);
  const int top = static_cast<int>(std::floor(cy - outer)) - 1, bottom = static_cast<int>(std::ceil(cy + outer)) + 1;
  const int left = static_cast<int>(std::floor(cx - outer)) - 1, right = static_cast<int>(std::ceil(cx + outer)) + 1;
  // The loops include right and bottom, while the marked area ends one past them.
  s.mark(left, top, right + 1, bottom + 1);
  const u32 light = lerp_colour(c, 0xFFFFFFFF, 0.3);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      // The sum of the horizontal and vertical distances from the centre is constant along a
      // diamond, so comparing it with a size gives the shape.
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, distance = std::fabs(dx) + std::fabs(dy);
      const auto coverage = [&](double size) {
        // The edge fades over one pixel of distance: for size 3, a distance of 2.5 gives 255, 3
        // gives 128 and 3.5 gives 0.
        return static_cast<int>(std::clamp(size - distance + 0.5, 0.0, 1.0) * 255 + 0.5);
      };
      overlay_blend_pixel(s, x, y, 0xD008101C, coverage(outer));
      overlay_blend_pixel(s, x, y, c, coverage(q));
      // The upper half gets a lighter wash, at most 160 of 255, faded by the same edge.
      if (dy <= 0) overlay_blend_pixel(s, x, y, light, coverage(q) * 160 / 255);
    }
  }
}

void draw_connection_badge(const OverlaySurface& s, float x, float y, float g, int state) {
  const float cx = x + g / 2, cy = y + g / 2;
  constexpr u32 kStates[4] = {0xFF5A6878, 0xFF38D878, 0xFFF0B030, 0xFFF04848};
  overlay_disc(s, cx, cy, g / 2, 0xE008101C);
  // The inner disc leaves a dark rim at least one pixel wide. The clamp keeps the colour index
  // inside the table.
  overlay_disc(s, cx, cy, g / 2 - std::max(0.09f * g, 1.0f), kStates[std::clamp(state, 0, 3)]);
  const float o = std::max(0.15f * g, 1.2f);
  if (state == 0) {
    overlay_disc(s, cx, cy, 0.16f * g, 0xFF1A2430);
  } else if (state == 1) {
    // The two strokes meet at one shared point to make a tick.
    overlay_thick_line(s, cx - 0.22f * g, cy + 0.01f * g, cx - 0.06f * g, cy + 0.17f * g, o, 0xFFFFFFFF);
    overlay_thick_line(s, cx - 0.06f * g, cy + 0.17f * g, cx + 0.23f * g, cy - 0.16f * g, o, 0xFFFFFFFF);
  } else {
    // Warn and bad share this exclamation mark and differ in the disc's colour.
    overlay_thick_line(s, cx, cy - 0.22f * g, cx, cy + 0.04f * g, o, 0xFFFFFFFF);
    overlay_disc(s, cx, cy + 0.2f * g, 0.55f * o, 0xFFFFFFFF);
  }
}

}  // namespace talvok
