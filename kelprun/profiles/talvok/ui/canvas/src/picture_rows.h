#pragma once
// A row of picture pixels blended over a row of the canvas, eight at a time: the rule of
// `blend_over` for each pixel at alpha * (its alpha) / 255, the same bits as pixel by pixel.
#include <cstddef>
#include <cstring>

#include "talvok/canvas/pixel_lanes.h"

namespace talvok {
namespace {

using namespace pixel_lanes;

// Eight pixels under eight picture pixels at `alpha` (0-255): each channel
// (c e + d (255 - e) + 127) / 255 with e = alpha * (the pixel's alpha) / 255, the alpha made
// opaque; where e is 0 the canvas pixel stays as it is.
[[gnu::always_inline]] inline void picture_over_lanes(Lanes& d, const Lanes& p, u32 alpha) {
  Lanes e = p >> 24;
  mul_halves(e, Lanes{} + alpha);
  halves_div255(e);
  const Lanes both = e | e << 16, keep = 0x00FF00FF - both;
  Lanes rb = p & 0xFF00FF, g = p >> 8 & 0xFF, rb_kept = d & 0xFF00FF, g_kept = d >> 8 & 0xFF;
  mul_halves(rb, both);
  mul_halves(g, both);
  mul_halves(rb_kept, keep);
  mul_halves(g_kept, keep);
  rb += rb_kept + 0x007F007F;
  g += g_kept + 127;
  halves_div255(rb);
  halves_div255(g);
  const Lanes clear = e == 0;  // all ones where the canvas pixel stays
  d = (d & clear) | ((0xFF000000u | rb | g << 8) & ~clear);
}

// `count` picture pixels from `source` over `out`; blocks whose pixels are all clear are
// passed over with one test, and at alpha 255 blocks of opaque pixels are copied.
inline void blend_picture_row(u32* out, const u32* source, std::size_t count, u32 alpha) {
  if (alpha == 0) return;
  std::size_t x = 0;
  for (; x + kLanes <= count; x += kLanes) {
    Lanes p, d;
    std::memcpy(&p, source + x, sizeof p);
    if (all_clear(p >> 24)) continue;
    if (alpha == 255 && all_clear(~p >> 24)) {
      std::memcpy(out + x, &p, sizeof p);
      continue;
    }
    std::memcpy(&d, out + x, sizeof d);
    picture_over_lanes(d, p, alpha);
    std::memcpy(out + x, &d, sizeof d);
  }
  if (x == count) return;
  Lanes p{}, d{};
  for (std::size_t k = 0; x + k < count; ++k) p[k] = source[x + k], d[k] = out[x + k];
  picture_over_lanes(d, p, alpha);
  for (std::size_t k = 0; x + k < count; ++k) out[x + k] = d[k];
}

}  // namespace
}  // namespace talvok
