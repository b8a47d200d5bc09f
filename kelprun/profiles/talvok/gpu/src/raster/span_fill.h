#pragma once
#include "talvok/gpu/draw_list.h"

namespace talvok {

// One row segment x_lo to x_hi (at least 4 pixels) of a qualifying triangle (textured,
// perspective, modulate at texture scale 1, 5551 or 8888, both write flags, no blend or the
// source-alpha blend with destination factor 3 or 10), four or eight pixels at a time. Gives
// exactly the pixels, depths and counters of the one-pixel loop, and touches no colour or depth
// value outside [x_lo, x_hi] of the row: a last group that is not full is drawn through a
// copy of its pixels.
struct SpanRow {
  int y = 0;
  int x_lo = 0, x_hi = 0;
  float w0 = 0, w1 = 0;     // weights at x_lo
  float dw0x = 0, dw1x = 0;  // per pixel to the right
  bool constant_colour = false;
  int r = 0, g = 0, b = 0, a = 0;  // the constant colour
  bool depth_test = false;          // not clear, depth test on, a depth buffer present
};

void span_fill_sse41(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                     const SpanRow& row);
void span_fill_avx2(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                    const SpanRow& row);

}  // namespace talvok
