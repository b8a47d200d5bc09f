#pragma once
// The wide span, written once over N lanes and compiled in two files: with -msse4.1 for four
// lanes and with -mavx2 for eight, where the compiler turns the lane loops into vector code.
// Everything here has internal linkage, so the two instruction sets never meet at link time.
// The eight-lane group is written with AVX2 intrinsics instead (span_group_avx2.h): the
// compiler forms neither the gathers nor registers kept across the steps itself.
// Lane arithmetic repeats the one-pixel loop's float operations in the same order, and every
// test becomes a lane mask instead of a branch.
#include <cstring>

#include "raster/pixel_pipeline.h"
#include "raster/span_fill.h"
#include "raster/span_lane_types.h"
#include "talvok/gpu/raster_counters.h"

#ifdef __AVX2__
#include "raster/span_group_avx2.h"
#endif

namespace talvok {
namespace {

// (n + 127) / 255 for n from 0 to 65025, as a multiply and shift.
inline u32 lane_div255(u32 n) { return ((n + 127) * 32897u) >> 23; }

// Local helpers instead of the standard library's templates, whose shared instantiations
// would carry this file's instruction set to other callers.
inline int lane_min(int a, int b) { return a < b ? a : b; }
inline u32 lane_min(u32 a, u32 b) { return a < b ? a : b; }


// Branch-free forms of the shared conversions (the same results, NaN included), so that the
// lane loops below become vector code.
inline int lane_clampz(float f) {
  float c = f > 0.0f ? f : 0.0f;
  c = c < 65535.0f ? c : 65535.0f;
  return static_cast<int>(c);
}

inline int lane_clamp255(float f) {
  float c = f > 0.0f ? f : 0.0f;
  c = c < 255.0f ? c : 255.0f;
  return static_cast<int>(c + 0.5f);
}

inline float lane_texel_coordinate(float f) {
  constexpr float kLimit = 16777216.0f;
  float c = f > -kLimit ? f : -kLimit;
  c = c < kLimit ? c : kLimit;
  return f == f ? c : 0.0f;
}

// test_compare over the lanes, with the function chosen once for the group.
template <int N>
void lane_compare(int function, const int (&value)[N], const int (&reference)[N], bool (&pass)[N]) {
  switch (function) {
    case 0: for (int k = 0; k < N; ++k) pass[k] = false; break;
    case 1: for (int k = 0; k < N; ++k) pass[k] = true; break;
    case 2: for (int k = 0; k < N; ++k) pass[k] = value[k] == reference[k]; break;
    case 3: for (int k = 0; k < N; ++k) pass[k] = value[k] != reference[k]; break;
    case 4: for (int k = 0; k < N; ++k) pass[k] = value[k] < reference[k]; break;
    case 5: for (int k = 0; k < N; ++k) pass[k] = value[k] <= reference[k]; break;
    case 6: for (int k = 0; k < N; ++k) pass[k] = value[k] > reference[k]; break;
    default: for (int k = 0; k < N; ++k) pass[k] = value[k] >= reference[k]; break;
  }
}

template <int N>
int live_count(const bool (&live)[N]) {
  int count = 0;
  for (int k = 0; k < N; ++k) count += live[k];
  return count;
}

// Texel addresses along one axis: clamped, or wrapped by AND (texture scale 1).
template <int N>
void lane_address(const int (&index)[N], int n, bool clamp, int (&out)[N]) {
  if (clamp) {
    for (int k = 0; k < N; ++k) out[k] = index[k] < 0 ? 0 : (index[k] < n - 1 ? index[k] : n - 1);
  } else {
    for (int k = 0; k < N; ++k) out[k] = index[k] & (n - 1);
  }
}


// The texels at the lanes' (u, v), nearest or bilinear.
template <int N>
void lane_sample(const DrawTexture& t, const float (&u)[N], const float (&v)[N], u32 (&texel)[N]) {
  const int width = t.texture_width, height = t.texture_height;
  const bool clamp_u = t.clamp_u != 0, clamp_v = t.clamp_v != 0;
  if (t.bilinear == 0) {
    int column[N], line[N], x[N], y[N];
    for (int k = 0; k < N; ++k) {
      column[k] = static_cast<int>(u[k] + 4096.0f) - 4096;
      line[k] = static_cast<int>(v[k] + 4096.0f) - 4096;
    }
    lane_address<N>(column, width, clamp_u, x);
    lane_address<N>(line, height, clamp_v, y);
    for (int k = 0; k < N; ++k) texel[k] = t.texels[y[k] * width + x[k]];
    return;
  }
  int x0[N], y0[N], x1[N], y1[N];
  u32 fu[N], fv[N];
  for (int k = 0; k < N; ++k) {
    const float us = u[k] - 0.5f, vs = v[k] - 0.5f;
    const float x0f = __builtin_floorf(us), y0f = __builtin_floorf(vs);
    fu[k] = static_cast<u32>((us - x0f) * 256.0f);
    fv[k] = static_cast<u32>((vs - y0f) * 256.0f);
    x0[k] = static_cast<int>(x0f);
    y0[k] = static_cast<int>(y0f);
    x1[k] = x0[k] + 1;
    y1[k] = y0[k] + 1;
  }
  int c0[N], c1[N], r0[N], r1[N];
  lane_address<N>(x0, width, clamp_u, c0);
  lane_address<N>(x1, width, clamp_u, c1);
  lane_address<N>(y0, height, clamp_v, r0);
  lane_address<N>(y1, height, clamp_v, r1);
  for (int k = 0; k < N; ++k) {
    const u32 tl = t.texels[r0[k] * width + c0[k]], tr = t.texels[r0[k] * width + c1[k]];
    const u32 bl = t.texels[r1[k] * width + c0[k]], br = t.texels[r1[k] * width + c1[k]];
    u32 out = 0;
    for (int i = 0; i < 32; i += 8) {
      const u32 top = ((tl >> i) & 0xFF) * (256 - fu[k]) + ((tr >> i) & 0xFF) * fu[k];
      const u32 bottom = ((bl >> i) & 0xFF) * (256 - fu[k]) + ((br >> i) & 0xFF) * fu[k];
      out |= ((top * (256 - fv[k]) + bottom * fv[k] + 32768) >> 16) << i;
    }
    texel[k] = out;
  }
}



// One group of N pixels from x; `colour` and `depth` point at the group's first pixel (in the
// target, or in a copy for a row's last group); lanes at and above `lanes` are off.
template <int N, class Target>
void span_group(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                const SpanRow& row, const float (&w0)[N], const float (&w1)[N], int lanes, kelprun::u8* colour,
                u16* depth, LaneSums& sums) {
#ifdef __AVX2__
  if constexpr (N == 8) {
    span_group8<Target>(s, v0, v1, v2, row, w0, w1, lanes, colour, depth, sums);
    return;
  }
#endif
  bool live[N];
  int z[N];
  float w2[N];
  for (int k = 0; k < N; ++k) {
    live[k] = k < lanes;
    w2[k] = (1.0f - w0[k]) - w1[k];
    z[k] = row.constant_depth ? row.z : lane_clampz((w0[k] * v0.z + w1[k] * v1.z) + w2[k] * v2.z);
  }
  u16 stored_depth[N];
  if (row.depth_test) {
    std::memcpy(stored_depth, depth, sizeof stored_depth);
    int reference[N];
    bool pass[N];
    for (int k = 0; k < N; ++k) reference[k] = stored_depth[k];
    lane_compare<N>(s.tests.depth_function, z, reference, pass);
    int failed = 0;
    for (int k = 0; k < N; ++k) {
      failed += live[k] && !pass[k];
      live[k] = live[k] && pass[k];
    }
    sums.tested += static_cast<kelprun::u64>(failed);
  }
  float a0[N], a1[N], a2[N];
  if (row.perspective) {
    for (int k = 0; k < N; ++k) {
      const float sum = (w0[k] * v0.q + w1[k] * v1.q) + w2[k] * v2.q;
      live[k] = live[k] && sum != 0.0f;
      const float inv_sum = 1.0f / (sum != 0.0f ? sum : 1.0f);
      a0[k] = (w0[k] * v0.q) * inv_sum;
      a1[k] = (w1[k] * v1.q) * inv_sum;
      a2[k] = (w2[k] * v2.q) * inv_sum;
    }
  } else {
    for (int k = 0; k < N; ++k) a0[k] = w0[k], a1[k] = w1[k], a2[k] = w2[k];
  }
  int count = live_count<N>(live);
  if (count == 0) return;
  sums.tested += static_cast<kelprun::u64>(count);
  const bool clear = s.flags.clear != 0;
  const bool textured = !clear && has_texels(s);
  if (textured) sums.textured += static_cast<kelprun::u64>(count);
  int c[4][N];
  if (row.constant_colour) {
    for (int k = 0; k < N; ++k) c[0][k] = row.r, c[1][k] = row.g, c[2][k] = row.b, c[3][k] = row.a;
  } else {
    for (int k = 0; k < N; ++k) {
      c[0][k] = lane_clamp255((a0[k] * v0.r + a1[k] * v1.r) + a2[k] * v2.r);
      c[1][k] = lane_clamp255((a0[k] * v0.g + a1[k] * v1.g) + a2[k] * v2.g);
      c[2][k] = lane_clamp255((a0[k] * v0.b + a1[k] * v1.b) + a2[k] * v2.b);
      c[3][k] = lane_clamp255((a0[k] * v0.a + a1[k] * v1.a) + a2[k] * v2.a);
    }
  }
  typename Target::Pixel pixels[N];
  std::memcpy(pixels, colour, sizeof pixels);
  const u32 mask = Target::mask(s.flags.write_rgb != 0, s.flags.write_alpha != 0);
  if (clear) {
    // Clear mode: no tests, the depth written where the clear writes it, the colour stored.
    if (s.flags.depth_write != 0 && depth != nullptr) {
      for (int k = 0; k < N; ++k) depth[k] = live[k] ? static_cast<u16>(z[k]) : depth[k];
    }
    for (int k = 0; k < N; ++k) {
      const int rgb[3] = {c[0][k], c[1][k], c[2][k]};
      const u32 stored = (static_cast<u32>(pixels[k]) & ~mask) | (Target::pack(rgb, c[3][k]) & mask);
      pixels[k] = live[k] ? static_cast<typename Target::Pixel>(stored) : pixels[k];
    }
    std::memcpy(colour, pixels, sizeof pixels);
    sums.written += static_cast<kelprun::u64>(count);
    return;
  }
  if (textured) {
    float u[N], v[N];
    for (int k = 0; k < N; ++k) {
      u[k] = lane_texel_coordinate((a0[k] * v0.u + a1[k] * v1.u) + a2[k] * v2.u);
      v[k] = lane_texel_coordinate((a0[k] * v0.v + a1[k] * v1.v) + a2[k] * v2.v);
    }
    u32 texel[N];
    lane_sample<N>(s.texture, u, v, texel);
    const bool texture_alpha = s.function.texture_alpha != 0;
    for (int k = 0; k < N; ++k) {
      c[0][k] = static_cast<int>(lane_div255((texel[k] & 0xFF) * static_cast<u32>(c[0][k])));
      c[1][k] = static_cast<int>(lane_div255(((texel[k] >> 8) & 0xFF) * static_cast<u32>(c[1][k])));
      c[2][k] = static_cast<int>(lane_div255(((texel[k] >> 16) & 0xFF) * static_cast<u32>(c[2][k])));
      const int modulated = static_cast<int>(lane_div255((texel[k] >> 24) * static_cast<u32>(c[3][k])));
      c[3][k] = texture_alpha ? modulated : c[3][k];
    }
  }
  if (s.flags.alpha_test != 0) {
    int masked[N], reference[N];
    bool pass[N];
    for (int k = 0; k < N; ++k) masked[k] = c[3][k] & s.tests.alpha_mask, reference[k] = s.tests.alpha_reference;
    lane_compare<N>(s.tests.alpha_function, masked, reference, pass);
    for (int k = 0; k < N; ++k) live[k] = live[k] && pass[k];
    count = live_count<N>(live);
    if (count == 0) return;
  }
  if (row.depth_test && s.flags.depth_write != 0) {
    for (int k = 0; k < N; ++k) stored_depth[k] = live[k] ? static_cast<u16>(z[k]) : depth[k];
    std::memcpy(depth, stored_depth, sizeof stored_depth);
  }
  const bool blend = s.flags.blend != 0;
  const bool fixed_destination = s.tests.blend_destination != 3;
  const int fixed_b[3] = {s.tests.fix_b_r, s.tests.fix_b_g, s.tests.fix_b_b};
  for (int k = 0; k < N; ++k) {
    int out[3] = {c[0][k], c[1][k], c[2][k]};
    if (blend) {
      const u32 d = pixels[k];
      const u32 alpha = static_cast<u32>(c[3][k]);
      for (int i = 0; i < 3; ++i) {
        const u32 wide = Target::channel(d, i);
        const u32 f = fixed_destination ? static_cast<u32>(fixed_b[i]) : 255 - alpha;
        out[i] = static_cast<int>(lane_min(255u, lane_div255(static_cast<u32>(out[i]) * alpha) + lane_div255(wide * f)));
      }
    }
    const u32 stored = (static_cast<u32>(pixels[k]) & ~mask) | (Target::pack(out, c[3][k]) & mask);
    pixels[k] = live[k] ? static_cast<typename Target::Pixel>(stored) : pixels[k];
  }
  std::memcpy(colour, pixels, sizeof pixels);
  if (blend) sums.blended += static_cast<kelprun::u64>(count);
  sums.written += static_cast<kelprun::u64>(count);
}

template <int N, class Target>
void span_fill_target(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                      const SpanRow& row) {
  constexpr std::size_t kBytes = sizeof(typename Target::Pixel);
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
    kelprun::u8* colour = s.target.colour + (colour_row + static_cast<std::size_t>(x)) * kBytes;
    u16* depth = s.target.depth != nullptr ? s.target.depth + depth_row + static_cast<std::size_t>(x) : nullptr;
    if (lanes == N) {
      span_group<N, Target>(s, v0, v1, v2, row, lane_w0, lane_w1, lanes, colour, depth, sums);
      continue;
    }
    // The row's last group: through copies, so that no byte past x_hi (which may belong to the
    // next row, drawn by another band's thread) is read or written.
    kelprun::u8 colour_copy[kBytes * N] = {};
    u16 depth_copy[N] = {};
    const std::size_t live_colour = static_cast<std::size_t>(lanes) * kBytes;
    const std::size_t live_depth = static_cast<std::size_t>(lanes) * sizeof(u16);
    std::memcpy(colour_copy, colour, live_colour);
    if (depth != nullptr) std::memcpy(depth_copy, depth, live_depth);
    span_group<N, Target>(s, v0, v1, v2, row, lane_w0, lane_w1, lanes, colour_copy, depth_copy, sums);
    std::memcpy(colour, colour_copy, live_colour);
    if (depth != nullptr) std::memcpy(depth, depth_copy, live_depth);
  }
  RasterCounters& counters = thread_raster_counters();
  counters.pixels_tested += sums.tested;
  counters.pixels_written += sums.written;
  counters.pixels_textured += sums.textured;
  counters.pixels_blended += sums.blended;
  counters.wide_pixels += sums.tested;
}

template <int N>
void span_fill(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2, const SpanRow& row) {
  switch (s.target.format) {
    case 0: span_fill_target<N, TargetFormat<0>>(s, v0, v1, v2, row); break;
    case 1: span_fill_target<N, TargetFormat<1>>(s, v0, v1, v2, row); break;
    case 2: span_fill_target<N, TargetFormat<2>>(s, v0, v1, v2, row); break;
    default: span_fill_target<N, TargetFormat<3>>(s, v0, v1, v2, row); break;
  }
}

}  // namespace
}  // namespace talvok
