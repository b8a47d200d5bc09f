#pragma once
#include "talvok/gpu/draw_list.h"

namespace talvok {

// One row segment x_lo to x_hi (at least 4 pixels) of a qualifying triangle or rectangle (see
// span_qualifies: a clear, or textured with modulate at texture scale 1 or untextured, on any of
// the four target formats, with both write flags and no blend or the source-alpha blend), four,
// eight or sixteen pixels at a time. Gives exactly the pixels, depths and counters of the
// one-pixel loop, and touches no colour or depth value outside [x_lo, x_hi] of the row: a last
// group that is not full is drawn through a copy of its pixels.
struct SpanRow {
  int y = 0;
  int x_lo = 0, x_hi = 0;
  float w0 = 0, w1 = 0;     // weights at x_lo
  float dw0x = 0, dw1x = 0;  // per pixel to the right
  bool constant_colour = false;
  int r = 0, g = 0, b = 0, a = 0;  // the constant colour
  bool depth_test = false;          // not clear, depth test on, a depth buffer present
  bool perspective = false;         // the weights are corrected by the vertices' q
  bool constant_depth = false;      // every pixel's depth is z (a rectangle's)
  int z = 0;
  // A textured rectangle's row: u is (x + 0.5 - sprite_x0) * sprite_du + sprite_u0 at each
  // pixel, v is sprite_v.
  bool sprite = false;
  float sprite_x0 = 0, sprite_du = 0, sprite_u0 = 0, sprite_v = 0;
  // Bilinear filtering without perspective keeps u and v inside the primitive's texels.
  bool clamp_texture = false;
  float u_low = 0, u_high = 0, v_low = 0, v_high = 0;
};

void span_fill_sse41(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                     const SpanRow& row);
void span_fill_avx2(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                    const SpanRow& row);
void span_fill_avx512(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                      const SpanRow& row);

}  // namespace talvok
