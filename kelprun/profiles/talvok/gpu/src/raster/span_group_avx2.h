/*
 * Draws up to eight neighbouring pixels of one row together, from their weights to the masked
 * store. span_group8 starts with a mask of the lanes in use and narrows it by the depth test, the
 * perspective sum and the alpha test, while the helpers above it turn weights into depths, colours
 * and texels and convert to and from the target's format. Lanes that drop out are still computed,
 * but their old pixel and depth are written back. Loads and stores therefore span eight pixels
 * whatever the lane count, and the caller's pointers must allow for that.
 */
#pragma once
// The eight-pixel group written with AVX2 intrinsics: the lane template's steps in the same
// order and with the same float operations, kept in registers from the weights to the store.
// Included only by span_lanes.h, in the file compiled with -mavx2.
#include <immintrin.h>

#include "raster/pixel_pipeline.h"
#include "raster/span_fill.h"
#include "raster/span_lane_types.h"

namespace talvok {
namespace {

using Vec = __m256;
using Ints = __m256i;

inline Vec splat(float f) { return _mm256_set1_ps(f); }
inline Ints splat_int(int i) { return _mm256_set1_epi32(i); }

// (a0 * x0 + a1 * x1) + a2 * x2, in the lane loop's order.
inline Vec weigh(Vec a0, Vec a1, Vec a2, float x0, float x1, float x2) {
  return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a0, splat(x0)), _mm256_mul_ps(a1, splat(x1))),
                       _mm256_mul_ps(a2, splat(x2)));
}

// lane_clampz and lane_clamp255: max and min keep the comparisons' operand order, so NaN
// becomes 0 as there.
inline Ints clamp_depth8(Vec f) { return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(f, splat(0.0f)), splat(65535.0f))); }
// The 0.5 is added after the clamp, so 99.6 becomes 100 while 255 becomes 255.5 and truncates back
// to 255. Depths above are truncated without rounding.
inline Ints clamp_channel8(Vec f) {
  return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_min_ps(_mm256_max_ps(f, splat(0.0f)), splat(255.0f)), splat(0.5f)));
}

// lane_texel_coordinate.
inline Vec texel_coordinate8(Vec f) {
  // Bounds the value so that the later conversion to int cannot overflow.
  constexpr float kLimit = 16777216.0f;
  const Vec c = _mm256_min_ps(_mm256_max_ps(f, splat(-kLimit)), splat(kLimit));
  // A NaN has become the lower limit by now. The ordered compare is false for it, so the AND turns
  // it into 0.
  return _mm256_and_ps(c, _mm256_cmp_ps(f, f, _CMP_ORD_Q));
}

// test_compare's mask for eight lanes.
inline Ints compare8(int function, Ints value, Ints reference) {
  // A value equals itself, which gives all ones; XOR with this inverts a mask.
  const Ints all = _mm256_cmpeq_epi32(value, value);
  // AVX2 compares integers only for equal and signed greater, so the other tests swap operands or
  // invert. Case 5, value <= reference, is the inverse of value > reference: 5 against 5 is not
  // greater, hence passes.
  switch (function) {
    case 0: return _mm256_setzero_si256();
    case 1: return all;
    case 2: return _mm256_cmpeq_epi32(value, reference);
    case 3: return _mm256_xor_si256(_mm256_cmpeq_epi32(value, reference), all);
    case 4: return _mm256_cmpgt_epi32(reference, value);
    case 5: return _mm256_xor_si256(_mm256_cmpgt_epi32(value, reference), all);
    case 6: return _mm256_cmpgt_epi32(value, reference);
    default: return _mm256_xor_si256(_mm256_cmpgt_epi32(reference, value), all);
  }
}

// Counts the lanes' sign bits, which is right only for masks whose lanes are all ones or all
// zeros.
inline int lanes_on(Ints mask) { return __builtin_popcount(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(mask)))); }

// lane_div255 on eight lanes.
inline Ints div255_8(Ints n) {
  // Divides by 255 to the nearest integer: 127 gives 0 and 128 gives 1. The largest product of two
  // bytes, 65025, gives 65152 * 32897, which still fits in 32 bits, and the result is 255.
  return _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_add_epi32(n, splat_int(127)), splat_int(32897)), 23);
}

inline Ints byte_at(Ints v, int shift) { return _mm256_and_si256(_mm256_srli_epi32(v, shift), splat_int(0xFF)); }

// Eight u16 values widened, and eight values of 0 to 65535 narrowed back in order.
inline Ints load_u16x8(const u16* p) { return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
inline void store_u16x8(u16* p, Ints v) {
  // The pack works on each 128-bit half separately, leaving lanes 0 to 3 in the first 64-bit
  // quarter and 4 to 7 in the third. The permute brings those two together; without it the low
  // half would hold lanes 0 to 3 twice.
  const Ints packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
}

// Texel addresses along one axis, as lane_address computes them.
inline Ints address8(Ints index, int n, bool clamp) {
  if (clamp) return _mm256_min_epi32(_mm256_max_epi32(index, _mm256_setzero_si256()), splat_int(n - 1));
  // Wrapping by AND needs n to be a power of two: with 64, index 65 becomes 1 and -1 becomes 63.
  return _mm256_and_si256(index, splat_int(n - 1));
}

// lane_sample's nearest texel for eight lanes, one gather.
inline Ints sample_nearest8(const DrawTexture& t, Vec u, Vec v) {
  const Ints back = splat_int(4096);
  // Truncation rounds towards zero, so the offset makes small negative coordinates round down:
  // -0.25 becomes 4095.75, then 4095, then -1 rather than 0.
  const Ints column = _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_add_ps(u, splat(4096.0f))), back);
  const Ints line = _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_add_ps(v, splat(4096.0f))), back);
  const Ints x = address8(column, t.texture_width, t.clamp_u != 0);
  const Ints y = address8(line, t.texture_height, t.clamp_v != 0);
  const Ints at = _mm256_add_epi32(_mm256_mullo_epi32(y, splat_int(t.texture_width)), x);
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(t.texels), at, 4);
}

// lane_sample's bilinear filter for eight lanes: the same floor, weights, addresses and integer
// sums. Red and blue, and green and alpha, are weighed two channels to a lane.
inline Ints sample_bilinear8(const DrawTexture& t, Vec u, Vec v) {
  const Vec us = _mm256_sub_ps(u, splat(0.5f)), vs = _mm256_sub_ps(v, splat(0.5f));
  const Vec x0f = _mm256_floor_ps(us), y0f = _mm256_floor_ps(vs);
  // The fraction becomes a weight of 0 to 255 in 256ths. For u = 10.75, us is 10.25, so x0 is 10,
  // fu is 64 and gu, the left texel's share, is 192.
  const Ints fu = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(us, x0f), splat(256.0f)));
  const Ints fv = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(vs, y0f), splat(256.0f)));
  const Ints x0 = _mm256_cvttps_epi32(x0f), y0 = _mm256_cvttps_epi32(y0f);
  const Ints one = splat_int(1);
  const bool clamp_u = t.clamp_u != 0, clamp_v = t.clamp_v != 0;
  const Ints c0 = address8(x0, t.texture_width, clamp_u);
  // The neighbour is addressed after adding one, so at the last column it repeats that column when
  // clamped and returns to column 0 when wrapped.
  const Ints c1 = address8(_mm256_add_epi32(x0, one), t.texture_width, clamp_u);
  const Ints width = splat_int(t.texture_width);
  const Ints r0 = _mm256_mullo_epi32(address8(y0, t.texture_height, clamp_v), width);
  const Ints r1 = _mm256_mullo_epi32(address8(_mm256_add_epi32(y0, one), t.texture_height, clamp_v), width);
  const int* base = reinterpret_cast<const int*>(t.texels);
  const Ints tl = _mm256_i32gather_epi32(base, _mm256_add_epi32(r0, c0), 4);
  const Ints tr = _mm256_i32gather_epi32(base, _mm256_add_epi32(r0, c1), 4);
  const Ints bl = _mm256_i32gather_epi32(base, _mm256_add_epi32(r1, c0), 4);
  const Ints br = _mm256_i32gather_epi32(base, _mm256_add_epi32(r1, c1), 4);
  const Ints gu = _mm256_sub_epi32(splat_int(256), fu), gv = _mm256_sub_epi32(splat_int(256), fv);
  // The horizontal weights in both 16-bit halves of a lane.
  const auto twice = [](Ints w) { return _mm256_or_si256(w, _mm256_slli_epi32(w, 16)); };
  const Ints gu2 = twice(gu), fu2 = twice(fu);
  // Both steps scale by 256, so a sum carries a factor of 65536; 32768 is half of that and makes
  // the final shift by 16 round to nearest.
  const Ints pair = splat_int(0x00FF00FF), round = splat_int(32768);
  Ints out = _mm256_setzero_si256();
  for (int i = 0; i < 2; ++i) {
    // Channels i and i + 2 in the two 16-bit halves of a lane: each row sum is at most
    // 255 * 256, so it fits its half exactly; the vertical step runs on 32-bit lanes.
    const auto split = [&](Ints texels) { return _mm256_and_si256(_mm256_srli_epi32(texels, 8 * i), pair); };
    const Ints top = _mm256_add_epi16(_mm256_mullo_epi16(split(tl), gu2), _mm256_mullo_epi16(split(tr), fu2));
    const Ints bottom = _mm256_add_epi16(_mm256_mullo_epi16(split(bl), gu2), _mm256_mullo_epi16(split(br), fu2));
    for (int half = 0; half < 2; ++half) {
      const auto part = [&](Ints sum) {
        return half == 0 ? _mm256_and_si256(sum, splat_int(0xFFFF)) : _mm256_srli_epi32(sum, 16);
      };
      const Ints sum = _mm256_add_epi32(
          _mm256_add_epi32(_mm256_mullo_epi32(part(top), gv), _mm256_mullo_epi32(part(bottom), fv)), round);
      // Puts the channel back at its own byte: i = 1 with half = 1 is channel 3 and lands at bit
      // 24.
      out = _mm256_or_si256(out, _mm256_slli_epi32(_mm256_srli_epi32(sum, 16), 8 * i + 16 * half));
    }
  }
  return out;
}

// A destination channel (0 red, 1 green, 2 blue) widened to 8 bits, as Target::channel.
template <int Format>
Ints destination_channel8(Ints d, int i) {
  // Repeats the top bits in the low ones so that the full range is reached: 31 becomes 255 and 16
  // becomes 132.
  const auto five = [](Ints c) { return _mm256_or_si256(_mm256_slli_epi32(c, 3), _mm256_srli_epi32(c, 2)); };
  const auto field = [&](int shift, int bits) { return _mm256_and_si256(_mm256_srli_epi32(d, shift), splat_int((1 << bits) - 1)); };
  if constexpr (Format == 3) {
    return byte_at(d, 8 * i);
  } else if constexpr (Format == 0) {
    if (i == 1) {
      const Ints g = field(5, 6);
      return _mm256_or_si256(_mm256_slli_epi32(g, 2), _mm256_srli_epi32(g, 4));
    }
    return five(field(i == 0 ? 0 : 11, 5));
  } else if constexpr (Format == 1) {
    return five(field(5 * i, 5));
  } else {
    // Times 17 repeats the four bits in both halves of the byte: 8 becomes 136 and 15 becomes 255.
    return _mm256_mullo_epi32(field(4 * i, 4), splat_int(17));
  }
}

// Target::pack for eight lanes.
template <int Format>
Ints pack8(const Ints (&rgb)[3], Ints a) {
  // Drops a channel's low bits without rounding and moves the rest into its field.
  const auto at = [](Ints c, int drop, int shift) { return _mm256_slli_epi32(_mm256_srli_epi32(c, drop), shift); };
  if constexpr (Format == 0) {
    return _mm256_or_si256(_mm256_or_si256(at(rgb[0], 3, 0), at(rgb[1], 2, 5)), at(rgb[2], 3, 11));
  } else if constexpr (Format == 1) {
    const Ints top = _mm256_and_si256(_mm256_cmpgt_epi32(a, splat_int(127)), splat_int(0x8000));
    return _mm256_or_si256(_mm256_or_si256(at(rgb[0], 3, 0), at(rgb[1], 3, 5)),
                           _mm256_or_si256(at(rgb[2], 3, 10), top));
  } else if constexpr (Format == 2) {
    return _mm256_or_si256(_mm256_or_si256(at(rgb[0], 4, 0), at(rgb[1], 4, 4)),
                           _mm256_or_si256(at(rgb[2], 4, 8), at(a, 4, 12)));
  } else {
    return _mm256_or_si256(_mm256_or_si256(rgb[0], _mm256_slli_epi32(rgb[1], 8)),
                           _mm256_or_si256(_mm256_slli_epi32(rgb[2], 16), _mm256_slli_epi32(a, 24)));
  }
}

// Reads 32 bytes for format 3 and 16 for the others, however many lanes are live.
template <int Format>
Ints load_pixels8(const kelprun::u8* colour) {
  if constexpr (Format == 3) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colour));
  return load_u16x8(reinterpret_cast<const u16*>(colour));
}

template <int Format>
void store_pixels8(kelprun::u8* colour, Ints pixels) {
  if constexpr (Format == 3) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(colour), pixels);
  } else {
    store_u16x8(reinterpret_cast<u16*>(colour), pixels);
  }
}

// The masked store: the write mask's bits from `packed`, the rest from `pixels`, live lanes only.
template <int Format>
void store_live8(kelprun::u8* colour, Ints pixels, Ints packed, u32 mask, Ints live) {
  // Mask bits that are off keep the target's old bits: in format 1 with only write_rgb set, the
  // mask is 0x7FFF and bit 15 survives.
  const Ints keep = splat_int(static_cast<int>(mask));
  const Ints stored = _mm256_or_si256(_mm256_andnot_si256(keep, pixels), _mm256_and_si256(packed, keep));
  store_pixels8<Format>(colour, _mm256_blendv_epi8(pixels, stored, live));
}

// span_group for eight lanes: the same tests, counts, pixels and depths.
template <class Target>
void span_group8(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                 const SpanRow& row, const float (&lane_w0)[8], const float (&lane_w1)[8], int lanes,
                 kelprun::u8* colour, u16* depth, LaneSums& sums) {
  constexpr int kFormat = Target::kFormat;
  // Lane i is on while i < lanes; with 3 lanes, 0, 1 and 2 are on.
  Ints live = _mm256_cmpgt_epi32(splat_int(lanes), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const Vec w0 = _mm256_loadu_ps(lane_w0), w1 = _mm256_loadu_ps(lane_w1);
  const Vec w2 = _mm256_sub_ps(_mm256_sub_ps(splat(1.0f), w0), w1);
  const Ints z = row.constant_depth ? splat_int(row.z) : clamp_depth8(weigh(w0, w1, w2, v0.z, v1.z, v2.z));
  Ints stored_depth = _mm256_setzero_si256();
  if (row.depth_test) {
    stored_depth = load_u16x8(depth);
    const Ints pass = compare8(s.tests.depth_function, z, stored_depth);
    // Lanes failing the depth test are counted here and the survivors further down, so 3 failures
    // among 8 lanes add 3 and then 5.
    sums.tested += static_cast<kelprun::u64>(lanes_on(_mm256_andnot_si256(pass, live)));
    live = _mm256_and_si256(live, pass);
  }
  Vec a0 = w0, a1 = w1, a2 = w2;
  if (row.perspective) {
    const Vec sum = weigh(w0, w1, w2, v0.q, v1.q, v2.q);
    // The unordered compare is also true for NaN, so a lane is dropped only when its sum is
    // exactly zero.
    const Vec nonzero = _mm256_cmp_ps(sum, splat(0.0f), _CMP_NEQ_UQ);
    live = _mm256_and_si256(live, _mm256_castps_si256(nonzero));
    // Dropped lanes divide by 1 instead of by zero; their result is discarded by the mask.
    const Vec inv_sum = _mm256_div_ps(splat(1.0f), _mm256_blendv_ps(splat(1.0f), sum, nonzero));
    a0 = _mm256_mul_ps(_mm256_mul_ps(w0, splat(v0.q)), inv_sum);
    a1 = _mm256_mul_ps(_mm256_mul_ps(w1, splat(v1.q)), inv_sum);
    a2 = _mm256_mul_ps(_mm256_mul_ps(w2, splat(v2.q)), inv_sum);
  }
  int count = lanes_on(live);
  if (count == 0) return;
  sums.tested += static_cast<kelprun::u64>(count);
  const bool clear = s.flags.clear != 0;
  const bool textured = !clear && has_texels(s);
  if (textured) sums.textured += static_cast<kelprun::u64>(count);
  Ints c[4];
  if (row.constant_colour) {
    c[0] = splat_int(row.r), c[1] = splat_int(row.g), c[2] = splat_int(row.b), c[3] = splat_int(row.a);
  } else {
    c[0] = clamp_channel8(weigh(a0, a1, a2, v0.r, v1.r, v2.r));
    c[1] = clamp_channel8(weigh(a0, a1, a2, v0.g, v1.g, v2.g));
    c[2] = clamp_channel8(weigh(a0, a1, a2, v0.b, v1.b, v2.b));
    c[3] = clamp_channel8(weigh(a0, a1, a2, v0.a, v1.a, v2.a));
  }
  const Ints pixels = load_pixels8<kFormat>(colour);
  const u32 mask = Target::mask(s.flags.write_rgb != 0, s.flags.write_alpha != 0);
  if (clear) {
    // Clear mode: no tests, the depth written where the clear writes it, the colour stored.
    if (s.flags.depth_write != 0 && depth != nullptr) {
      // stored_depth was not loaded, as row.depth_test is off for a clear, so the old depths are
      // read here for the lanes that must keep theirs.
      store_u16x8(depth, _mm256_blendv_epi8(load_u16x8(depth), z, live));
    }
    const Ints rgb[3] = {c[0], c[1], c[2]};
    store_live8<kFormat>(colour, pixels, pack8<kFormat>(rgb, c[3]), mask, live);
    sums.written += static_cast<kelprun::u64>(count);
    return;
  }
  if (textured) {
    const Vec u = texel_coordinate8(weigh(a0, a1, a2, v0.u, v1.u, v2.u));
    const Vec v = texel_coordinate8(weigh(a0, a1, a2, v0.v, v1.v, v2.v));
    const Ints texel = s.texture.bilinear == 0 ? sample_nearest8(s.texture, u, v) : sample_bilinear8(s.texture, u, v);
    for (int i = 0; i < 3; ++i) c[i] = div255_8(_mm256_mullo_epi32(byte_at(texel, 8 * i), c[i]));
    // Without texture_alpha the texel's alpha is ignored and the interpolated or constant alpha
    // goes on to the alpha test and the blend.
    if (s.function.texture_alpha != 0) c[3] = div255_8(_mm256_mullo_epi32(_mm256_srli_epi32(texel, 24), c[3]));
  }
  if (s.flags.alpha_test != 0) {
    const Ints masked = _mm256_and_si256(c[3], splat_int(s.tests.alpha_mask));
    live = _mm256_and_si256(live, compare8(s.tests.alpha_function, masked, splat_int(s.tests.alpha_reference)));
    // Recounted so that blended and written leave out the lanes rejected here; tested and textured
    // already include them.
    count = lanes_on(live);
    if (count == 0) return;
  }
  // Depth waits until after the alpha test, otherwise rejected pixels would still hide what is
  // drawn behind them later.
  if (row.depth_test && s.flags.depth_write != 0) store_u16x8(depth, _mm256_blendv_epi8(stored_depth, z, live));
  Ints out[3] = {c[0], c[1], c[2]};
  const bool blend = s.flags.blend != 0;
  if (blend) {
    const bool fixed_destination = s.tests.blend_destination != 3;
    const int fixed_b[3] = {s.tests.fix_b_r, s.tests.fix_b_g, s.tests.fix_b_b};
    const Ints byte = splat_int(0xFF);
    for (int i = 0; i < 3; ++i) {
      // The destination's factor is the fixed colour's channel, or 255 minus source alpha when
      // blend_destination is 3.
      const Ints f = fixed_destination ? splat_int(fixed_b[i]) : _mm256_sub_epi32(byte, c[3]);
      const Ints wide = destination_channel8<kFormat>(pixels, i);
      const Ints sum = _mm256_add_epi32(div255_8(_mm256_mullo_epi32(out[i], c[3])), div255_8(_mm256_mullo_epi32(wide, f)));
      // A fixed factor can push the sum past a byte, for example 200 + 100, and the excess would
      // spill into the next channel when packed.
      out[i] = _mm256_min_epu32(sum, byte);
    }
    sums.blended += static_cast<kelprun::u64>(count);
  }
  // Alpha is stored as the source's own, since the blend changes just the three colour channels.
  store_live8<kFormat>(colour, pixels, pack8<kFormat>(out, c[3]), mask, live);
  sums.written += static_cast<kelprun::u64>(count);
}

}  // namespace
}  // namespace talvok
