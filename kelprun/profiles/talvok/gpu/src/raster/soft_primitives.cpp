#include "raster/soft_primitives.h"

#include <algorithm>
#include <cmath>

#include "raster/pixel_pipeline.h"
#include "raster/span_fill.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/span_paths.h"

namespace talvok {
namespace {

// A pixel whose centre weights are all at least this much is covered.
constexpr float kEdgeTolerance = -0.00001f;

// The processor's spans, probed once: a DrawState that allows a span the processor lacks (only
// a hand-made one can) is drawn one pixel at a time.
const CpuFeatures& processor() {
  static const CpuFeatures features = probe_cpu_features();
  return features;
}

// A float bound limited to [low, high] before it becomes an integer; NaN takes low.
int bounded(float value, int low, int high) {
  if (!(value > static_cast<float>(low))) return low;
  if (value > static_cast<float>(high)) return high;
  return static_cast<int>(value);
}

// The first and last covered pixel of a row as offsets from x_start, from one edge weight e at
// the row's first pixel centre and its step d; false when the row is empty.
bool clip_span_to_edge(float e, float d, int x_start, int& x_lo, int& x_hi) {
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

// Whether a wide span of n pixels may store its last group: the group may reach n - 1 pixels
// past x_hi, which must stay inside the colour buffer and the depth buffer.
bool group_fits(const DrawState& s, int y, int x_hi, int n) {
  const long long rows = s.target.rows;
  const long long cs = s.target.colour_stride;
  if (static_cast<long long>(y) * cs + x_hi + n > cs * rows) return false;
  if (s.target.depth == nullptr) return true;
  const long long ds = s.target.depth_stride;
  return static_cast<long long>(y) * ds + x_hi + n <= ds * rows;
}

struct TextureClamp {
  bool on = false;
  float u_low = 0, u_high = 0, v_low = 0, v_high = 0;

  // Keeps filtering inside the primitive's own rectangle of the texture: [min + 0.5,
  // max(min + 0.5, max - 0.5)] on each axis.
  static TextureClamp of(float u_min, float u_max, float v_min, float v_max) {
    TextureClamp c;
    c.on = true;
    c.u_low = u_min + 0.5f;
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

void soft_triangle(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                   const BandRows& band) {
  const float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
  if (area == 0.0f || !std::isfinite(area)) return;

  const DrawScissor& sc = s.scissor;
  // The box is limited to the scissor in float, so huge coordinates never become integers.
  const int x_start = bounded(std::floor(std::min({v0.x, v1.x, v2.x})), sc.scissor_left, sc.scissor_right + 1);
  const int x_end = bounded(std::ceil(std::max({v0.x, v1.x, v2.x})), sc.scissor_left - 1, sc.scissor_right);
  const int y_start = bounded(std::floor(std::min({v0.y, v1.y, v2.y})), sc.scissor_top, sc.scissor_bottom + 1);
  const int y_end = bounded(std::ceil(std::max({v0.y, v1.y, v2.y})), sc.scissor_top - 1, sc.scissor_bottom);
  if (x_start > x_end || y_start > y_end || y_end < band.first_row || y_start > band.last_row) return;

  const float inv = 1.0f / area;
  const float px = static_cast<float>(x_start) + 0.5f;
  const float py = static_cast<float>(y_start) + 0.5f;
  float w0_row = ((v1.x - px) * (v2.y - py) - (v1.y - py) * (v2.x - px)) * inv;
  float w1_row = ((v0.y - py) * (v2.x - px) - (v0.x - px) * (v2.y - py)) * inv;
  const float dw0x = (v1.y - v2.y) * inv;
  const float dw1x = (v2.y - v0.y) * inv;
  const float dw2x = -(dw0x + dw1x);
  const float dw0y = (v2.x - v1.x) * inv;
  const float dw1y = (v0.x - v2.x) * inv;

  const bool same_colour = v0.r == v1.r && v1.r == v2.r && v0.g == v1.g && v1.g == v2.g && v0.b == v1.b &&
                           v1.b == v2.b && v0.a == v1.a && v1.a == v2.a;
  const bool constant_colour = s.flags.flat != 0 || same_colour;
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
  const bool depth_test = s.flags.clear == 0 && s.flags.depth_test != 0 && s.target.depth != nullptr;
  const bool span16 = s.texture.span16_ok != 0 && processor().avx512;
  const bool span8 = s.texture.span8_ok != 0 && processor().avx2;
  const bool span4 = s.texture.span4_ok != 0 && processor().sse41;
  RasterCounters& counters = thread_raster_counters();

  for (int y = y_start; y <= y_end; ++y, w0_row += dw0y, w1_row += dw1y) {
    if (y < band.first_row) continue;
    if (y > band.last_row) break;
    int x_lo = x_start;
    int x_hi = x_end;
    const float w2_row = 1.0f - w0_row - w1_row;
    if (!clip_span_to_edge(w0_row, dw0x, x_start, x_lo, x_hi) || !clip_span_to_edge(w1_row, dw1x, x_start, x_lo, x_hi) ||
        !clip_span_to_edge(w2_row, dw2x, x_start, x_lo, x_hi)) {
      continue;
    }
    const float offset = static_cast<float>(x_lo - x_start);
    float w0 = w0_row + dw0x * offset;
    float w1 = w1_row + dw1x * offset;

    if (x_hi - x_lo >= 3 && (span16 || span8 || span4)) {
      SpanRow row{y, x_lo, x_hi, w0, w1, dw0x, dw1x, constant_colour, cr, cg, cb, ca, depth_test, perspective};
      texture_clamp.set_on(row);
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
      const int z = clampz((a0 * v0.z + a1 * v1.z) + a2 * v2.z);
      if (depth_test) {
        const kelprun::u16* depth = depth_pixel(s, x, y);
        if (depth != nullptr && !test_compare(s.tests.depth_function, z, *depth)) {
          ++counters.pixels_tested;
          continue;
        }
      }
      if (perspective) {
        const float sum = (a0 * v0.q + a1 * v1.q) + a2 * v2.q;
        if (sum == 0.0f) continue;
        const float inv_sum = 1.0f / sum;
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

void soft_rectangle(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const BandRows& band) {
  // A corner that is not finite draws nothing.
  for (const float f : {v0.x, v0.y, v1.x, v1.y}) {
    if (!std::isfinite(f)) return;
  }
  const DrawScissor& sc = s.scissor;
  const int x_first = bounded(std::floor(std::min(v0.x, v1.x)), sc.scissor_left, sc.scissor_right + 1);
  const int x_last = bounded(std::ceil(std::max(v0.x, v1.x)) - 1.0f, sc.scissor_left - 1, sc.scissor_right);
  const int top = std::max(sc.scissor_top, band.first_row);
  const int bottom = std::min(sc.scissor_bottom, band.last_row);
  const int y_first = bounded(std::floor(std::min(v0.y, v1.y)), top, bottom + 1);
  const int y_last = bounded(std::ceil(std::max(v0.y, v1.y)) - 1.0f, top - 1, bottom);
  if (x_first > x_last || y_first > y_last) return;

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
    const float v_row = (static_cast<float>(y) + 0.5f - v0.y) * dv + v0.v;
    if (wide) {
      SpanRow row{y, x_first, x_last, 0, 0, 0, 0, true, r, g, b, a, depth_test, false, true, z};
      row.sprite = true;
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
      float u = (static_cast<float>(x) + 0.5f - v0.x) * du + v0.u;
      float v = v_row;
      texture_clamp.apply(u, v);
      shade_pixel(s, x, y, z, u, v, r, g, b, a);
    }
  }
}

}  // namespace talvok
