#pragma once
#include "kelprun/types.h"

// Enlarges a picture by 2 to 6 with its edges followed rather than stepped: every source pixel
// becomes a factor x factor block of its own colour, and each of the block's four corners that
// an edge runs across is cut along a line between the neighbouring sides' middles, its far part
// blended toward the colour across the edge. An edge crosses a corner when the two side
// neighbours of that corner are alike and both unlike the pixel. A block depends only on its
// pixel and the eight around it, so bands of rows may be enlarged apart, at once, and join into
// the very picture one call gives.
namespace talvok {

using kelprun::u32;

enum class EdgeFormat {
  rgb,   // alpha ignored and written as it is
  argb,  // alpha part of every comparison and blend
};

// The comparison's numbers, in this order.
struct EdgeConfig {
  double luminance_weight = 1.0;   // how much brightness counts against colour in a difference
  double equal_tolerance = 30.0;   // differences below this are alike (0 to 255 scale)
  double dominant_ratio = 3.6;     // an edge this many times stronger than the likeness of the
                                   // two sides cuts its corner fully; weaker ones cut it half
  double steep_ratio = 2.2;        // where the diagonal neighbour is alike the pixel (a line,
                                   // not a corner), the edge must be this many tolerances strong
  double edge_bias = 0.0;          // moves the cut line outward from the sides' middles, in pixels
};

// Source rows [first_row, last_row) of the width x height 0xAARRGGBB picture into their rows of
// the (width x factor) x (height x factor) target. Nothing for a factor outside 2 to 6.
void edge_scale(int factor, const u32* source, u32* target, int width, int height, EdgeFormat format,
                const EdgeConfig& config, int first_row, int last_row);

}  // namespace talvok
