#pragma once
// The wide span, written once over N lanes and compiled in two files: with -msse4.1 for four
// lanes and with -mavx2 for eight, where the compiler turns the lane loops into vector code.
// Everything here has internal linkage, so the two instruction sets never meet at link time.
// Lane arithmetic repeats the one-pixel loop's float operations in the same order, and every
// test becomes a lane mask instead of a branch.
#include <cstring>

#include "talvok/gpu/pixel_pipeline.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/span_fill.h"

namespace talvok {
namespace {

using kelprun::u16;
using kelprun::u32;

// (n + 127) / 255 for n from 0 to 65025, as a multiply and shift.
inline u32 lane_div255(u32 n) { return ((n + 127) * 32897u) >> 23; }

// Local helpers instead of the standard library's templates, whose shared instantiations
// would carry this file's instruction set to other callers.
inline int lane_min(int a, int b) { return a < b ? a : b; }
inline u32 lane_min(u32 a, u32 b) { return a < b ? a : b; }

inline u32 wrap_or_clamp(int index, int n, bool clamp) {
  if (!clamp) return static_cast<u32>(index & (n - 1));
  return static_cast<u32>(index < 0 ? 0 : lane_min(index, n - 1));
}

struct LaneSums {
  kelprun::u64 tested = 0, written = 0, textured = 0, blended = 0;
};

// One group of N pixels from x; `colour` and `depth` point at the group's first pixel (in the
// target, or in a copy for a row's last group); lanes at and above `lanes` are off.
template <int N>
void span_group(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                const SpanRow& row, const float (&w0)[N], const float (&w1)[N], int lanes, kelprun::u8* colour,
                u16* depth, LaneSums& sums) {
  bool live[N];
  int z[N];
  for (int k = 0; k < N; ++k) {
    live[k] = k < lanes;
    const float w2 = (1.0f - w0[k]) - w1[k];
    z[k] = clampz((w0[k] * v0.z + w1[k] * v1.z) + w2 * v2.z);
  }
  u16 stored_depth[N];
  if (row.depth_test) {
    std::memcpy(stored_depth, depth, sizeof stored_depth);
    int failed = 0;
    for (int k = 0; k < N; ++k) {
      const bool pass = test_compare(s.tests.depth_function, z[k], stored_depth[k]);
      failed += live[k] && !pass;
      live[k] = live[k] && pass;
    }
    sums.tested += static_cast<kelprun::u64>(failed);
  }
  float a0[N], a1[N], a2[N];
  int count = 0;
  for (int k = 0; k < N; ++k) {
    const float w2 = (1.0f - w0[k]) - w1[k];
    const float sum = (w0[k] * v0.q + w1[k] * v1.q) + w2 * v2.q;
    live[k] = live[k] && sum != 0.0f;
    const float inv_sum = 1.0f / (sum != 0.0f ? sum : 1.0f);
    a0[k] = (w0[k] * v0.q) * inv_sum;
    a1[k] = (w1[k] * v1.q) * inv_sum;
    a2[k] = (w2 * v2.q) * inv_sum;
    count += live[k];
  }
  if (count == 0) return;
  sums.tested += static_cast<kelprun::u64>(count);
  sums.textured += static_cast<kelprun::u64>(count);

  const DrawTexture& t = s.texture;
  const bool clamp_u = t.clamp_u != 0, clamp_v = t.clamp_v != 0;
  int c[4][N];
  for (int k = 0; k < N; ++k) {
    const float u = clamp_texel_coordinate((a0[k] * v0.u + a1[k] * v1.u) + a2[k] * v2.u);
    const float v = clamp_texel_coordinate((a0[k] * v0.v + a1[k] * v1.v) + a2[k] * v2.v);
    int r = row.r, g = row.g, b = row.b, a = row.a;
    if (!row.constant_colour) {
      r = clamp255((a0[k] * v0.r + a1[k] * v1.r) + a2[k] * v2.r);
      g = clamp255((a0[k] * v0.g + a1[k] * v1.g) + a2[k] * v2.g);
      b = clamp255((a0[k] * v0.b + a1[k] * v1.b) + a2[k] * v2.b);
      a = clamp255((a0[k] * v0.a + a1[k] * v1.a) + a2[k] * v2.a);
    }
    u32 texel;
    if (t.bilinear == 0) {
      const int column = static_cast<int>(u + 4096.0f) - 4096;
      const int line = static_cast<int>(v + 4096.0f) - 4096;
      texel = t.texels[wrap_or_clamp(line, t.texture_height, clamp_v) * static_cast<u32>(t.texture_width) +
                       wrap_or_clamp(column, t.texture_width, clamp_u)];
    } else {
      const float us = u - 0.5f, vs = v - 0.5f;
      const float x0f = __builtin_floorf(us), y0f = __builtin_floorf(vs);
      const u32 fu = static_cast<u32>((us - x0f) * 256.0f), fv = static_cast<u32>((vs - y0f) * 256.0f);
      const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
      const u32 c0 = wrap_or_clamp(x0, t.texture_width, clamp_u), c1 = wrap_or_clamp(x0 + 1, t.texture_width, clamp_u);
      const u32 r0 = wrap_or_clamp(y0, t.texture_height, clamp_v) * static_cast<u32>(t.texture_width);
      const u32 r1 = wrap_or_clamp(y0 + 1, t.texture_height, clamp_v) * static_cast<u32>(t.texture_width);
      const u32 tl = t.texels[r0 + c0], tr = t.texels[r0 + c1], bl = t.texels[r1 + c0], br = t.texels[r1 + c1];
      texel = 0;
      for (int i = 0; i < 32; i += 8) {
        const u32 top = ((tl >> i) & 0xFF) * (256 - fu) + ((tr >> i) & 0xFF) * fu;
        const u32 bottom = ((bl >> i) & 0xFF) * (256 - fu) + ((br >> i) & 0xFF) * fu;
        texel |= ((top * (256 - fv) + bottom * fv + 32768) >> 16) << i;
      }
    }
    c[0][k] = static_cast<int>(lane_div255((texel & 0xFF) * static_cast<u32>(r)));
    c[1][k] = static_cast<int>(lane_div255(((texel >> 8) & 0xFF) * static_cast<u32>(g)));
    c[2][k] = static_cast<int>(lane_div255(((texel >> 16) & 0xFF) * static_cast<u32>(b)));
    c[3][k] = s.function.texture_alpha != 0 ? static_cast<int>(lane_div255((texel >> 24) * static_cast<u32>(a))) : a;
  }
  if (s.flags.alpha_test != 0) {
    count = 0;
    for (int k = 0; k < N; ++k) {
      live[k] = live[k] && test_compare(s.tests.alpha_function, c[3][k] & s.tests.alpha_mask, s.tests.alpha_reference);
      count += live[k];
    }
    if (count == 0) return;
  }
  if (row.depth_test && s.flags.depth_write != 0) {
    for (int k = 0; k < N; ++k) stored_depth[k] = live[k] ? static_cast<u16>(z[k]) : depth[k];
    std::memcpy(depth, stored_depth, sizeof stored_depth);
  }
  u16 pixels[N];
  std::memcpy(pixels, colour, sizeof pixels);
  const bool blend = s.flags.blend != 0;
  const bool fixed_destination = s.tests.blend_destination != 3;
  const int fixed_b[3] = {s.tests.fix_b_r, s.tests.fix_b_g, s.tests.fix_b_b};
  for (int k = 0; k < N; ++k) {
    int out[3] = {c[0][k], c[1][k], c[2][k]};
    if (blend) {
      const u32 d = pixels[k];
      const u32 dc[3] = {d & 0x1F, (d >> 5) & 0x1F, (d >> 10) & 0x1F};
      const u32 alpha = static_cast<u32>(c[3][k]);
      for (int i = 0; i < 3; ++i) {
        const u32 wide = (dc[i] << 3) | (dc[i] >> 2);
        const u32 f = fixed_destination ? static_cast<u32>(fixed_b[i]) : 255 - alpha;
        out[i] = static_cast<int>(lane_min(255u, lane_div255(static_cast<u32>(out[i]) * alpha) + lane_div255(wide * f)));
      }
    }
    const u32 packed = static_cast<u32>(out[0] >> 3) | static_cast<u32>(out[1] >> 3) << 5 |
                       static_cast<u32>(out[2] >> 3) << 10 | static_cast<u32>(c[3][k] >> 7) << 15;
    pixels[k] = live[k] ? static_cast<u16>(packed) : pixels[k];
  }
  std::memcpy(colour, pixels, sizeof pixels);
  if (blend) sums.blended += static_cast<kelprun::u64>(count);
  sums.written += static_cast<kelprun::u64>(count);
}

template <int N>
void span_fill(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2, const SpanRow& row) {
  LaneSums sums;
  float w0 = row.w0, w1 = row.w1;
  const std::size_t colour_row = static_cast<std::size_t>(row.y) * s.target.colour_stride;
  const std::size_t depth_row = static_cast<std::size_t>(row.y) * s.target.depth_stride;
  for (int x = row.x_lo; x <= row.x_hi; x += N) {
    const int lanes = lane_min(row.x_hi - x + 1, N);
    float lane_w0[N], lane_w1[N];
    for (int k = 0; k < N; ++k) {
      lane_w0[k] = w0;
      lane_w1[k] = w1;
      w0 += row.dw0x;
      w1 += row.dw1x;
    }
    kelprun::u8* colour = s.target.colour + (colour_row + static_cast<std::size_t>(x)) * 2;
    u16* depth = s.target.depth != nullptr ? s.target.depth + depth_row + static_cast<std::size_t>(x) : nullptr;
    if (lanes == N) {
      span_group<N>(s, v0, v1, v2, row, lane_w0, lane_w1, lanes, colour, depth, sums);
      continue;
    }
    // The row's last group: through copies, so that no byte past x_hi (which may belong to the
    // next row, drawn by another band's thread) is read or written.
    kelprun::u8 colour_copy[2 * N] = {};
    u16 depth_copy[N] = {};
    const std::size_t live_bytes = static_cast<std::size_t>(lanes) * 2;
    std::memcpy(colour_copy, colour, live_bytes);
    if (depth != nullptr) std::memcpy(depth_copy, depth, live_bytes);
    span_group<N>(s, v0, v1, v2, row, lane_w0, lane_w1, lanes, colour_copy, depth_copy, sums);
    std::memcpy(colour, colour_copy, live_bytes);
    if (depth != nullptr) std::memcpy(depth, depth_copy, live_bytes);
  }
  RasterCounters& counters = thread_raster_counters();
  counters.pixels_tested += sums.tested;
  counters.pixels_written += sums.written;
  counters.pixels_textured += sums.textured;
  counters.pixels_blended += sums.blended;
  counters.wide_pixels += sums.tested;
}

}  // namespace
}  // namespace talvok
