/*
 * Draws triangles and rectangles into one band of rows. Both work out which pixels a row covers,
 * then pass the row to the widest span function that is allowed, supported and able to store its
 * last group inside the buffers. Remaining rows go pixel by pixel through shade_pixel. Colour,
 * depth and texture limits are prepared once per primitive and shared by both ways.
 */
#include "raster/soft_primitives.h"

#include <algorithm>
#include <cmath>

#include "raster/pixel_pipeline.h"
#include "raster/span_fill.h"
#include "raster/triangle_setup.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/span_paths.h"

namespace talvok {
namespace {

// The processor's spans, probed once: a DrawState that allows a span the processor lacks (only
// a hand-made one can) is drawn one pixel at a time.
const CpuFeatures& processor() {
  static const CpuFeatures features = probe_cpu_features();
  return features;
}

// Whether a wide span of n pixels may store its last group: the group may reach n - 1 pixels
// past x_hi, which must stay inside the colour buffer and the depth buffer.
bool group_fits(const DrawState& s, int y, int x_hi, int n) {
  const long long rows = s.target.rows;
  const long long cs = s.target.colour_stride;
  // On the last row of a buffer with stride 480, groups of four fit up to x_hi = 476, since 476 +
  // 4 = 480; at 477 the row must go another way.
  if (static_cast<long long>(y) * cs + x_hi + n > cs * rows) return false;
  if (s.target.depth == nullptr) return true;
  const long long ds = s.target.depth_stride;
  return static_cast<long long>(y) * ds + x_hi + n <= ds * rows;
}

// Limits for filtered texture coordinates. A default one is off and leaves coordinates unchanged.
struct TextureClamp {
  bool on = false;
  float u_low = 0, u_high = 0, v_low = 0, v_high = 0;

  // Keeps filtering inside the primitive's own rectangle of the texture: [min + 0.5,
  // max(min + 0.5, max - 0.5)] on each axis.
  static TextureClamp of(float u_min, float u_max, float v_min, float v_max) {
    TextureClamp c;
    c.on = true;
    c.u_low = u_min + 0.5f;
    // The upper limit never falls below the lower one, as std::clamp requires: a range of 3 to 3.5
    // gives 3.5 for both.
    c.u_high = std::max(c.u_low, u_max - 0.5f);
    c.v_low = v_min + 0.5f;
    c.v_high = std::max(c.v_low, v_max - 0.5f);
    return c;
  }
  void apply(float& u, float& v) const {
    if (!on) return;
    u = std::clamp(u, u_low, u_high);
    v = std::clamp(v, v_low, v_high);
  }
  // The same limits for a wide span's row.
  void set_on(SpanRow& row) const {
    row.clamp_texture = on;
    row.u_low = u_low, row.u_high = u_high, row.v_low = v_low, row.v_high = v_high;
  }
};

}  // namespace

// Walks the rows with two edge weights, w0 and w1; the third is what remains to 1. A pixel's
// depth, colour and texture coordinates are the vertices' values weighted by the three.
void soft_triangle(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                   const BandRows& band) {
  TriangleSetup t;
  if (!setup_triangle(s.scissor, v0, v1, v2, t) || t.y_end < band.first_row || t.y_start > band.last_row) return;
  const int x_start = t.x_start, y_start = t.y_start, y_end = t.y_end;
  const float dw0x = t.dw0x, dw1x = t.dw1x;
  float w0_row = t.w0_row, w1_row = t.w1_row;

  const bool constant_colour = s.flags.flat != 0 || same_colour(v0, v1, v2);
  // A flat triangle takes its last vertex's colour; otherwise this is used when all three agree,
  // so any vertex would do.
  const DrawVertex& colour_vertex = s.flags.flat != 0 ? v2 : v0;
  const int cr = clamp255(colour_vertex.r), cg = clamp255(colour_vertex.g);
  const int cb = clamp255(colour_vertex.b), ca = clamp255(colour_vertex.a);

  const bool textured = s.flags.textured != 0;
  const bool perspective = s.flags.perspective != 0;
  const TextureClamp texture_clamp =
      s.texture.bilinear != 0 && textured && !perspective
          ? TextureClamp::of(std::min({v0.u, v1.u, v2.u}), std::max({v0.u, v1.u, v2.u}), std::min({v0.v, v1.v, v2.v}),
                             std::max({v0.v, v1.v, v2.v}))
          : TextureClamp{};
  // Clear mode overrides the depth test here as it does in shade_pixel.
  const bool depth_test = s.flags.clear == 0 && s.flags.depth_test != 0 && s.target.depth != nullptr;
  const bool span16 = s.texture.span16_ok != 0 && processor().avx512;
  const bool span8 = s.texture.span8_ok != 0 && processor().avx2;
  const bool span4 = s.texture.span4_ok != 0 && processor().sse41;
  RasterCounters& counters = thread_raster_counters();

  for (int y = y_start; y <= y_end; ++y, w0_row += t.dw0y, w1_row += t.dw1y) {
    // Rows above the band are stepped over rather than jumped, so the weights go through the same
    // float additions and come out identical whichever band is drawn.
    if (y < band.first_row) continue;
    if (y > band.last_row) break;
    int x_lo = 0;
    int x_hi = 0;
    if (!triangle_row_span(t, w0_row, w1_row, x_lo, x_hi)) continue;
    const float offset = static_cast<float>(x_lo - x_start);
    float w0 = w0_row + dw0x * offset;
    float w1 = w1_row + dw1x * offset;

    // x_hi is the last pixel itself, so a difference of 3 means four pixels.
    if (x_hi - x_lo >= 3 && (span16 || span8 || span4)) {
      SpanRow row{y, x_lo, x_hi, w0, w1, dw0x, dw1x, constant_colour, cr, cg, cb, ca, depth_test, perspective};
      texture_clamp.set_on(row);
      // Sixteen lanes need a row of at least sixteen pixels. A row that is too short, or whose
      // last group does not fit, falls through to eight and then four lanes.
      if (span16 && x_hi - x_lo >= 15 && group_fits(s, y, x_hi, 16)) {
        span_fill_avx512(s, v0, v1, v2, row);
        continue;
      }
      if (span8 && group_fits(s, y, x_hi, 8)) {
        span_fill_avx2(s, v0, v1, v2, row);
        continue;
      }
      if (span4 && group_fits(s, y, x_hi, 4)) {
        span_fill_sse41(s, v0, v1, v2, row);
        continue;
      }
    }

    for (int x = x_lo; x <= x_hi; ++x, w0 += dw0x, w1 += dw1x) {
      float a0 = w0, a1 = w1, a2 = 1.0f - w0 - w1;
      // Depth uses the weights as they are on screen, before the perspective step changes them.
      const int z = clampz((a0 * v0.z + a1 * v1.z) + a2 * v2.z);
      if (depth_test) {
        const kelprun::u16* depth = depth_pixel(s, x, y);
        if (depth != nullptr && !test_compare(s.tests.depth_function, z, *depth)) {
          // An early rejection that saves the interpolation. It counts the pixel itself because
          // shade_pixel, which tests and counts the others, is not reached.
          ++counters.pixels_tested;
          continue;
        }
      }
      if (perspective) {
        const float sum = (a0 * v0.q + a1 * v1.q) + a2 * v2.q;
        // A zero sum has no reciprocal, so the pixel is left out.
        if (sum == 0.0f) continue;
        const float inv_sum = 1.0f / sum;
        // Weights are scaled by q and brought back to a sum of 1: two weights of 0.5 with q of 1
        // and 3 become 0.25 and 0.75.
        a0 = (a0 * v0.q) * inv_sum;
        a1 = (a1 * v1.q) * inv_sum;
        a2 = (a2 * v2.q) * inv_sum;
      }
      float u = (a0 * v0.u + a1 * v1.u) + a2 * v2.u;
      float v = (a0 * v0.v + a1 * v1.v) + a2 * v2.v;
      texture_clamp.apply(u, v);
      if (constant_colour) {
        shade_pixel(s, x, y, z, u, v, cr, cg, cb, ca);
      } else {
        shade_pixel(s, x, y, z, u, v, clamp255((a0 * v0.r + a1 * v1.r) + a2 * v2.r),
                    clamp255((a0 * v0.g + a1 * v1.g) + a2 * v2.g), clamp255((a0 * v0.b + a1 * v1.b) + a2 * v2.b),
                    clamp255((a0 * v0.a + a1 * v1.a) + a2 * v2.a));
      }
    }
  }
}

// v0 anchors the texture coordinates, while v1 alone supplies colour and depth for the whole
// rectangle.
void soft_rectangle(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const BandRows& band) {
  // A corner that is not finite draws nothing.
  const DrawScissor& sc = s.scissor;
  int x_first = 0, x_last = 0, y_first = 0, y_last = 0;
  // The scissor's rows are narrowed to the band's first, so the box holds just the rows to draw
  // here.
  if (!rectangle_box(sc, std::max(sc.scissor_top, band.first_row), std::min(sc.scissor_bottom, band.last_row), v0, v1,
                     x_first, x_last, y_first, y_last)) {
    return;
  }

  // A side of no length gets step 0 instead of a division by zero. The step is negative when u
  // runs against x, which mirrors the texture; hence the min and max for the limits below.
  const float du = v1.x != v0.x ? (v1.u - v0.u) / (v1.x - v0.x) : 0.0f;
  const float dv = v1.y != v0.y ? (v1.v - v0.v) / (v1.y - v0.y) : 0.0f;
  const int z = clampz(v1.z);
  const int r = clamp255(v1.r), g = clamp255(v1.g), b = clamp255(v1.b), a = clamp255(v1.a);
  const TextureClamp texture_clamp =
      s.texture.bilinear != 0 && s.flags.textured != 0
          ? TextureClamp::of(std::min(v0.u, v1.u), std::max(v0.u, v1.u), std::min(v0.v, v1.v), std::max(v0.v, v1.v))
          : TextureClamp{};
  // A rectangle is one colour and depth, and a textured one steps u along the row: rows of four
  // pixels or more go through the wide spans.
  const bool span16 = s.texture.span16_ok != 0 && processor().avx512;
  const bool span8 = s.texture.span8_ok != 0 && processor().avx2;
  const bool span4 = s.texture.span4_ok != 0 && processor().sse41;
  const bool wide = (span16 || span8 || span4) && x_last - x_first >= 3;
  const bool depth_test = s.flags.clear == 0 && s.flags.depth_test != 0 && s.target.depth != nullptr;
  for (int y = y_first; y <= y_last; ++y) {
    // Taken from y directly at the pixel's centre, not added up row by row, so the value does not
    // depend on where the band begins.
    const float v_row = (static_cast<float>(y) + 0.5f - v0.y) * dv + v0.v;
    if (wide) {
      SpanRow row{y, x_first, x_last, 0, 0, 0, 0, true, r, g, b, a, depth_test, false, true, z};
      row.sprite = true;
      // The edge weights of this row are all zero, so it carries its origin, its step and its
      // fixed v instead.
      row.sprite_x0 = v0.x, row.sprite_du = du, row.sprite_u0 = v0.u, row.sprite_v = v_row;
      texture_clamp.set_on(row);
      if (span16 && x_last - x_first >= 15 && group_fits(s, y, x_last, 16)) {
        span_fill_avx512(s, v0, v0, v0, row);
        continue;
      }
      if (span8 && group_fits(s, y, x_last, 8)) {
        span_fill_avx2(s, v0, v0, v0, row);
        continue;
      }
      if (span4 && group_fits(s, y, x_last, 4)) {
        span_fill_sse41(s, v0, v0, v0, row);
        continue;
      }
    }
    for (int x = x_first; x <= x_last; ++x) {
      // With v0.x = 10, u0 = 0 and du = 0.5, pixel 10 has its centre at 10.5 and gets u = 0.25.
      float u = (static_cast<float>(x) + 0.5f - v0.x) * du + v0.u;
      float v = v_row;
      texture_clamp.apply(u, v);
      shade_pixel(s, x, y, z, u, v, r, g, b, a);
    }
  }
}

}  // namespace talvok
