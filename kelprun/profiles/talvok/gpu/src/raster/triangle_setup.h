#pragma once
#include <algorithm>
#include <cmath>

#include "talvok/gpu/draw_list.h"

// How the software rasterizer places a triangle or rectangle on the pixel grid: the box limited
// to the scissor, the edge weights at the first pixel centre and their steps, and the covered
// columns of a row. The 2D exact path prepares its spans with the same routines, so both decide
// every pixel alike. Compiled only without fused multiply-adds; internal linkage keeps each
// file's copy its own.
namespace talvok {

// A pixel whose centre weights are all at least this much is covered.
static constexpr float kEdgeTolerance = -0.00001f;

// A float bound limited to [low, high] before it becomes an integer; NaN takes low.
static inline int bounded(float value, int low, int high) {
  if (!(value > static_cast<float>(low))) return low;
  if (value > static_cast<float>(high)) return high;
  return static_cast<int>(value);
}

// The first and last covered pixel of a row as offsets from x_start, from one edge weight e at
// the row's first pixel centre and its step d; false when the row is empty.
static inline bool clip_span_to_edge(float e, float d, int x_start, int& x_lo, int& x_hi) {
  const float k = (kEdgeTolerance - e) / d;
  if (d > 0.0f) {
    if (k > static_cast<float>(x_hi - x_start)) return false;
    if (k > 0.0f) x_lo = std::max(x_lo, x_start + static_cast<int>(std::ceil(k)));
  } else if (d < 0.0f) {
    if (k < 0.0f) return false;
    if (k < static_cast<float>(x_hi - x_start)) x_hi = std::min(x_hi, x_start + static_cast<int>(k));
  } else if (e < kEdgeTolerance) {
    return false;
  }
  return x_lo <= x_hi;
}

// A triangle on the grid: its box inside the scissor (inclusive) and the weights of vertices 0
// and 1 at the box's first pixel centre, with their steps per pixel along x and y.
struct TriangleSetup {
  int x_start = 0, x_end = 0, y_start = 0, y_end = 0;
  float w0_row = 0, w1_row = 0;
  float dw0x = 0, dw1x = 0, dw2x = 0, dw0y = 0, dw1y = 0;
};

// False when the triangle has no area (or none that is finite) or its box misses the scissor.
static inline bool setup_triangle(const DrawScissor& sc, const DrawVertex& v0, const DrawVertex& v1,
                                  const DrawVertex& v2, TriangleSetup& t) {
  const float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
  if (area == 0.0f || !std::isfinite(area)) return false;
  // The box is limited to the scissor in float, so huge coordinates never become integers.
  t.x_start = bounded(std::floor(std::min({v0.x, v1.x, v2.x})), sc.scissor_left, sc.scissor_right + 1);
  t.x_end = bounded(std::ceil(std::max({v0.x, v1.x, v2.x})), sc.scissor_left - 1, sc.scissor_right);
  t.y_start = bounded(std::floor(std::min({v0.y, v1.y, v2.y})), sc.scissor_top, sc.scissor_bottom + 1);
  t.y_end = bounded(std::ceil(std::max({v0.y, v1.y, v2.y})), sc.scissor_top - 1, sc.scissor_bottom);
  if (t.x_start > t.x_end || t.y_start > t.y_end) return false;
  const float inv = 1.0f / area;
  const float px = static_cast<float>(t.x_start) + 0.5f;
  const float py = static_cast<float>(t.y_start) + 0.5f;
  t.w0_row = ((v1.x - px) * (v2.y - py) - (v1.y - py) * (v2.x - px)) * inv;
  t.w1_row = ((v0.y - py) * (v2.x - px) - (v0.x - px) * (v2.y - py)) * inv;
  t.dw0x = (v1.y - v2.y) * inv;
  t.dw1x = (v2.y - v0.y) * inv;
  t.dw2x = -(t.dw0x + t.dw1x);
  t.dw0y = (v2.x - v1.x) * inv;
  t.dw1y = (v0.x - v2.x) * inv;
  return true;
}

// The covered columns of the row whose first-pixel weights are w0_row and w1_row; false when
// none is.
static inline bool triangle_row_span(const TriangleSetup& t, float w0_row, float w1_row, int& x_lo, int& x_hi) {
  x_lo = t.x_start;
  x_hi = t.x_end;
  const float w2_row = 1.0f - w0_row - w1_row;
  return clip_span_to_edge(w0_row, t.dw0x, t.x_start, x_lo, x_hi) &&
         clip_span_to_edge(w1_row, t.dw1x, t.x_start, x_lo, x_hi) &&
         clip_span_to_edge(w2_row, t.dw2x, t.x_start, x_lo, x_hi);
}

// Whether the three vertices have the same colour, channel by channel.
static inline bool same_colour(const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2) {
  return v0.r == v1.r && v1.r == v2.r && v0.g == v1.g && v1.g == v2.g && v0.b == v1.b && v1.b == v2.b &&
         v0.a == v1.a && v1.a == v2.a;
}

// A rectangle's covered columns and rows inside the scissor and the given rows; false when none
// is or a corner is not finite.
static inline bool rectangle_box(const DrawScissor& sc, int top, int bottom, const DrawVertex& v0,
                                 const DrawVertex& v1, int& x_first, int& x_last, int& y_first, int& y_last) {
  for (const float f : {v0.x, v0.y, v1.x, v1.y}) {
    if (!std::isfinite(f)) return false;
  }
  x_first = bounded(std::floor(std::min(v0.x, v1.x)), sc.scissor_left, sc.scissor_right + 1);
  x_last = bounded(std::ceil(std::max(v0.x, v1.x)) - 1.0f, sc.scissor_left - 1, sc.scissor_right);
  y_first = bounded(std::floor(std::min(v0.y, v1.y)), top, bottom + 1);
  y_last = bounded(std::ceil(std::max(v0.y, v1.y)) - 1.0f, top - 1, bottom);
  return x_first <= x_last && y_first <= y_last;
}

}  // namespace talvok
