#pragma once
// The picture filters' per-pixel arithmetic, written once over N lanes and compiled four times:
// plainly (N = 1, the scalar path), with -msse4.1 (four lanes), -mavx2 (eight) and AVX-512
// (sixteen). The lane
// forms repeat the one-pixel formulas operation for operation in the same order (the sources
// are built without fused multiply-adds), so every path gives the same bits. Everything here has
// internal linkage, so the instruction sets never meet at link time.
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#ifdef __SSE4_1__
#include <immintrin.h>
#endif

#include "post/post_spans.h"

namespace talvok {
namespace {

using kelprun::u32;

// The vector types of each width: the square roots, which have no operator, and the halves of
// a float vector, with the double vectors of the same width.
template <int N>
struct LaneTypes;
#ifdef __SSE4_1__
template <>
struct LaneTypes<4> {
  typedef float F __attribute__((vector_size(16)));
  typedef int I __attribute__((vector_size(16)));
  typedef u32 U __attribute__((vector_size(16)));
  typedef float FHalf __attribute__((vector_size(8)));
  typedef double D __attribute__((vector_size(16)));
  static F sqrt(F v) { return __builtin_ia32_sqrtps(v); }
  static void split(F v, FHalf& low, FHalf& high) {
    low = __builtin_shufflevector(v, v, 0, 1);
    high = __builtin_shufflevector(v, v, 2, 3);
  }
  static F join(FHalf low, FHalf high) { return __builtin_shufflevector(low, high, 0, 1, 2, 3); }
  static D sqrt(D v) { return __builtin_ia32_sqrtpd(v); }
  static D widen(FHalf v) { return __builtin_convertvector(v, D); }
  static FHalf narrow(D v) { return __builtin_convertvector(v, FHalf); }
  static U gather(const u32* base, I i) { return U{base[i[0]], base[i[1]], base[i[2]], base[i[3]]}; }
  static U widen_bytes(const kelprun::u8* p) {
    int four;
    std::memcpy(&four, p, sizeof four);
    return (U)_mm_cvtepu8_epi32(_mm_cvtsi32_si128(four));
  }
};
#endif
#ifdef __AVX2__
template <>
struct LaneTypes<8> {
  typedef float F __attribute__((vector_size(32)));
  typedef int I __attribute__((vector_size(32)));
  typedef u32 U __attribute__((vector_size(32)));
  typedef float FHalf __attribute__((vector_size(16)));
  typedef double D __attribute__((vector_size(32)));
  static F sqrt(F v) { return __builtin_ia32_sqrtps256(v); }
  static void split(F v, FHalf& low, FHalf& high) {
    low = __builtin_shufflevector(v, v, 0, 1, 2, 3);
    high = __builtin_shufflevector(v, v, 4, 5, 6, 7);
  }
  static F join(FHalf low, FHalf high) { return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7); }
  static D sqrt(D v) { return __builtin_ia32_sqrtpd256(v); }
  // The compiler takes the generic conversions of eight and sixteen lanes in pieces.
  static D widen(FHalf v) { return (D)_mm256_cvtps_pd((__m128)v); }
  static FHalf narrow(D v) { return (FHalf)_mm256_cvtpd_ps((__m256d)v); }
  static U gather(const u32* base, I i) {
    return (U)_mm256_i32gather_epi32(reinterpret_cast<const int*>(base), (__m256i)i, 4);
  }
  static U widen_bytes(const kelprun::u8* p) {
    return (U)_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  // table[i] in each lane, i from 0 to 7.
  static U permute(U table, I i) { return (U)_mm256_permutevar8x32_epi32((__m256i)table, (__m256i)i); }
};
#endif
#ifdef __AVX512F__
template <>
struct LaneTypes<16> {
  // The masked forms with every lane on where the plain ones start from an undefined vector,
  // which the compiler warns of.
  typedef float F __attribute__((vector_size(64)));
  typedef int I __attribute__((vector_size(64)));
  typedef u32 U __attribute__((vector_size(64)));
  typedef float FHalf __attribute__((vector_size(32)));
  typedef double D __attribute__((vector_size(64)));
  static F sqrt(F v) { return (F)_mm512_maskz_sqrt_ps(0xFFFF, (__m512)v); }
  static void split(F v, FHalf& low, FHalf& high) {
    low = __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7);
    high = __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
  }
  static F join(FHalf low, FHalf high) {
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  }
  static D sqrt(D v) { return (D)_mm512_maskz_sqrt_pd(0xFF, (__m512d)v); }
  static D widen(FHalf v) { return (D)_mm512_maskz_cvtps_pd(0xFF, (__m256)v); }
  static FHalf narrow(D v) { return (FHalf)_mm512_maskz_cvtpd_ps(0xFF, (__m512d)v); }
  static U gather(const u32* base, I i) {
    return (U)_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, (__m512i)i, base, 4);
  }
  static U widen_bytes(const kelprun::u8* p) {
    return (U)_mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  // table[i] in each lane, i from 0 to 15.
  static U permute(U table, I i) { return (U)_mm512_maskz_permutexvar_epi32(0xFFFF, (__m512i)i, (__m512i)table); }
};
#endif

template <int N>
struct Lanes : LaneTypes<N> {
  using F = typename LaneTypes<N>::F;
  using I = typename LaneTypes<N>::I;
  using U = typename LaneTypes<N>::U;
  static F splat(float v) { return v - F{}; }  // v - 0 keeps every v, -0 included
  static I truncate(F v) { return __builtin_convertvector(v, I); }
  static F to_float(I v) { return __builtin_convertvector(v, F); }
  static F abs(F v) { return (F)((I)v & 0x7FFFFFFF); }
  // y to the power 1.25 for y in [0, 1] as y times its fourth root, in double lanes, rounded to
  // float once: that gives the correctly rounded power for every float from 2^-100 to 1 (checked
  // for each of them), which is the one-pixel powf's float except where powf is not correctly
  // rounded (one input in about 1600, a last-bit difference that moves an 8-bit channel by at
  // most one). Below 2^-100 the power is under 2^-125 and no channel can tell.
  static F pow_five_quarters(F y) {
    using T = LaneTypes<N>;
    typename T::FHalf halves[2];
    T::split(y, halves[0], halves[1]);
    for (auto& half : halves) {
      const typename T::D d = T::widen(half);
      half = T::narrow(d * T::sqrt(T::sqrt(d)));
    }
    return T::join(halves[0], halves[1]);
  }
  static U load(const u32* p) {
    U v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static F load(const float* p) {
    F v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void store(u32* p, U v) { std::memcpy(p, &v, sizeof v); }
  static void store(float* p, F v) { std::memcpy(p, &v, sizeof v); }
  // x, x + 1, ... x + N - 1: x added to a constant, which the compiler would otherwise build
  // lane by lane through memory.
  static U index(int x) { return static_cast<u32>(x) + steps(); }
  static U steps() {
    U v;
    for (int k = 0; k < N; ++k) v[k] = static_cast<u32>(k);
    return v;
  }
};

template <>
struct Lanes<1> {
  using F = float;
  using I = int;
  using U = u32;
  static F splat(float v) { return v; }
  static I truncate(F v) { return static_cast<int>(v); }
  static F to_float(I v) { return static_cast<float>(v); }
  static F abs(F v) { return std::fabs(v); }
  static F sqrt(F v) { return std::sqrt(v); }
  static F pow_five_quarters(F y) { return std::pow(y, 1.25f); }
  static U load(const u32* p) { return *p; }
  static F load(const float* p) { return *p; }
  static void store(u32* p, U v) { *p = v; }
  static void store(float* p, F v) { *p = v; }
  static U index(int x) { return static_cast<u32>(x); }
  static U gather(const u32* base, I i) { return base[i]; }
  static U widen_bytes(const kelprun::u8* p) { return *p; }
};

// std::max and std::min to the letter: the first argument unless the comparison says otherwise.
// On float lanes that is the processor's max(b, a) and min(b, a), which return their second
// operand when the comparison fails (an unordered or equal pair, -0 and +0 too): one
// instruction where the comparison and the choice would take two. (Sixteen lanes: the
// masked forms with every lane on, as in LaneTypes<16>.)
template <class F>
F lane_max(F a, F b) {
#ifdef __SSE4_1__
  if constexpr (std::is_same_v<F, LaneTypes<4>::F>) return (F)_mm_max_ps((__m128)b, (__m128)a);
#endif
#ifdef __AVX2__
  if constexpr (std::is_same_v<F, LaneTypes<8>::F>) return (F)_mm256_max_ps((__m256)b, (__m256)a);
#endif
#ifdef __AVX512F__
  if constexpr (std::is_same_v<F, LaneTypes<16>::F>) return (F)_mm512_maskz_max_ps(0xFFFF, (__m512)b, (__m512)a);
#endif
  return a < b ? b : a;
}
template <class F>
F lane_min(F a, F b) {
#ifdef __SSE4_1__
  if constexpr (std::is_same_v<F, LaneTypes<4>::F>) return (F)_mm_min_ps((__m128)b, (__m128)a);
#endif
#ifdef __AVX2__
  if constexpr (std::is_same_v<F, LaneTypes<8>::F>) return (F)_mm256_min_ps((__m256)b, (__m256)a);
#endif
#ifdef __AVX512F__
  if constexpr (std::is_same_v<F, LaneTypes<16>::F>) return (F)_mm512_maskz_min_ps(0xFFFF, (__m512)b, (__m512)a);
#endif
  return b < a ? b : a;
}

template <int N>
struct Pixels : Lanes<N> {
  using L = Lanes<N>;
  using F = typename L::F;
  using U = typename L::U;

  static F clamp01(F v) { return lane_min(L::splat(1.0f), lane_max(L::splat(0.0f), v)); }
  static F smooth(F v) { return (3.0f - 2.0f * v) * v * v; }
  static F channel(U pixel, int shift) { return L::to_float((typename L::I)((pixel >> shift) & 0xFF)) / 255.0f; }
  static U byte_of(F v) { return (U)L::truncate(v * 255.0f + 0.5f); }
  static U pack(F r, F g, F b) { return byte_of(r) << 16 | byte_of(g) << 8 | byte_of(b); }

  struct Warmth {
    F mid, low;
  };
  static Warmth warmth_of(F r, F g, F b) {
    const F m = (r + g + b) * 0.333f;
    return {m * 6.75f * m * (1.0f - m), m * 6.75f * (1.0f - m) * (1.0f - m)};
  }

  // K groups of lanes at once, each step for every group before the next (as the film look).
  template <int K>
  static void grade(const U (&p)[K], U (&out)[K], const ColourGrade& s) {
    F v[K][3], l[K];
    const float k = s.contrast * 0.03f;
    for (int j = 0; j < K; ++j) {
      v[j][0] = channel(p[j], 16), v[j][1] = channel(p[j], 8), v[j][2] = channel(p[j], 0);
      l[j] = 0.299f * v[j][0] + 0.587f * v[j][1] + 0.114f * v[j][2];
    }
    for (int ch = 0; ch < 3; ++ch) {
      for (int j = 0; j < K; ++j) {
        F& c = v[j][ch];
        c = clamp01((c - l[j]) * (s.saturation * 0.55f + 1.0f) + l[j]);
        c = lane_max(L::splat(0.0f), (smooth(c) - c) * s.contrast * 0.5f + c - k) / (1.0f - k);
      }
    }
    for (int j = 0; j < K; ++j) {
      const F h =
          smooth(clamp01((0.299f * v[j][0] + 0.587f * v[j][1] + 0.114f * v[j][2] - 0.55f) / 0.45f)) * 0.16f * s.contrast;
      const Warmth w = warmth_of(v[j][0], v[j][1], v[j][2]);
      const F red = clamp01((w.mid * 0.4f - w.low * 0.3f) * s.warmth * 0.035f + (1.0f - v[j][0]) * h + v[j][0]);
      const F green = clamp01((w.mid * 0.14f - w.low * 0.02f) * s.warmth * 0.035f + (1.0f - v[j][1]) * h + v[j][1]);
      const F blue = clamp01((w.low * 0.42f - w.mid * 0.3f) * s.warmth * 0.035f + (1.0f - v[j][2]) * h + v[j][2]);
      out[j] = pack(red, green, blue);
    }
  }

  // K groups of lanes at once, x the first lane's column (the groups N columns apart), with
  // the lanes' vignette factors. Each step is done for every group before the next: a pixel's
  // chain from its bytes to its output is longer than the processor's window reaches, and the
  // other groups' chains fill it.
  template <int K>
  static void film(const U (&p)[K], U (&out)[K], int x, int r, const FilmLook& s, const F (&vignette)[K]) {
    F v[K][3];
    for (int j = 0; j < K; ++j) v[j][0] = channel(p[j], 16), v[j][1] = channel(p[j], 8), v[j][2] = channel(p[j], 0);
    if (!s.light_frame) {
      F l[K], k[K];
      for (int j = 0; j < K; ++j) {
        l[j] = 0.299f * v[j][0] + 0.587f * v[j][1] + 0.114f * v[j][2];
        k[j] = lane_min(L::splat(1.0f), s.saturation * 0.32f * clamp01(1.0f - L::abs(l[j] - 0.5f) * 1.8f) +
                                            clamp01((v[j][0] - lane_max(v[j][1], v[j][2])) * 2.5f) * 0.55f + 0.12f);
      }
      for (int ch = 0; ch < 3; ++ch) {
        for (int j = 0; j < K; ++j) {
          const F y = clamp01(((v[j][ch] - l[j]) * k[j] + l[j] - 0.05f) / 0.92f);
          v[j][ch] = L::pow_five_quarters(y) * 0.65f + smooth(y) * 0.35f;
        }
      }
      for (int j = 0; j < K; ++j) {
        const F m = (v[j][0] + v[j][1] + v[j][2]) * 0.333f;
        const F g = (smooth(m) / lane_max(L::splat(0.0001f), m) - 1.0f) * s.contrast * 0.6f + 1.0f;
        for (F& c : v[j]) c = clamp01(g * c);
        v[j][0] = (1.0f - v[j][0] * 0.055000007f) * v[j][0];
        v[j][1] = (1.0f - v[j][1] * 0.06699997f) * v[j][1];
        v[j][2] = (1.0f - v[j][2] * 0.09799999f) * v[j][2];
      }
      for (int j = 0; j < K; ++j) {
        const Warmth w = warmth_of(v[j][0], v[j][1], v[j][2]);
        v[j][0] = clamp01((w.mid * 0.4f - w.low * 0.3f) * s.warmth * 0.07f + v[j][0]);
        v[j][1] = clamp01((w.mid * 0.14f - w.low * 0.02f) * s.warmth * 0.07f + v[j][1]);
        v[j][2] = clamp01((w.low * 0.42f - w.mid * 0.3f) * s.warmth * 0.07f + v[j][2]);
      }
    }
    for (int j = 0; j < K; ++j) {
      const F m = (v[j][0] + v[j][1] + v[j][2]) * 0.333f;
      U u = (L::index(x + j * N) >> 1) * 1973u + static_cast<u32>(r / 2) * 9277u + s.n * 26699u;
      u ^= u >> 13;
      u *= 1274126177u;
      const F q = L::to_float((typename L::I)((u ^ (u >> 16)) & 0xFFFF)) / 65535.0f - 0.5f;
      const F grain = (m * 2.6f * (1.0f - m) + 0.35f) * q * 0.07f;
      for (F& c : v[j]) c = clamp01((c + grain) * vignette[j]);
      out[j] = pack(v[j][0], v[j][1], v[j][2]);
    }
  }

  // One channel from its centre and the four neighbours up, down, right and left.
  static F sharpen(F c, F up, F down, F right, F left, float peak) {
    F mx = lane_max(L::splat(0.0f), c), mn = lane_min(L::splat(1.0f), c);
    for (const F e : {up, down, right, left}) mx = lane_max(mx, e), mn = lane_min(mn, e);
    const F a = clamp01(lane_min(mn, 1.0f - mx) / lane_max(L::splat(0.0001f), mx));
    const F w = L::sqrt(a) * peak;
    return clamp01(((up + down + right + left) * w + c) / (w * 4.0f + 1.0f));
  }

  // The source under the glow of the two grid lines (already interpolated to the columns).
  static U combine(U source_pixel, const F (&top)[3], const F (&bottom)[3], float fy, float intensity) {
    U pixel = source_pixel & 0;
    for (int ch = 0; ch < 3; ++ch) {
      const F glow = clamp01(((bottom[ch] - top[ch]) * fy + top[ch]) * intensity);
      const int shift = 16 - 8 * ch;
      const F source = channel(source_pixel, shift);
      pixel |= (U)L::truncate((1.0f - (1.0f - glow) * (1.0f - source)) * 255.0f + 0.5f) << shift;
    }
    return pixel;
  }
};

// Runs step.template operator()<M>(x) over [0, count): groups of N, then one pixel at a time.
template <int N, class Step>
void each_group(int count, const Step& step) {
  int x = 0;
  if constexpr (N > 1) {
    for (; x + N <= count; x += N) step.template operator()<N>(x);
  }
  for (; x < count; ++x) step.template operator()<1>(x);
}

// For the steps with long chains: step.template operator()<M, K>(x) on K groups of M lanes from
// x, three groups of N at a time, then one group, then one pixel at a time.
template <int N, class Step>
void each_triple(int count, const Step& step) {
  int x = 0;
  if constexpr (N > 1) {
    for (; x + 3 * N <= count; x += 3 * N) step.template operator()<N, 3>(x);
  }
  each_group<N>(count - x, [&]<int M>(int i) { step.template operator()<M, 1>(x + i); });
}

template <int N>
void grade_span(const u32* in, u32* out, int count, const ColourGrade& grade) {
  each_triple<N>(count, [&]<int M, int K>(int x) {
    typename Lanes<M>::U pixels[K], graded[K];
    for (int j = 0; j < K; ++j) pixels[j] = Lanes<M>::load(in + x + j * M);
    Pixels<M>::template grade<K>(pixels, graded, grade);
    for (int j = 0; j < K; ++j) Lanes<M>::store(out + x + j * M, graded[j]);
  });
}

template <int N>
void film_span(const u32* in, u32* out, int count, int x0, int r, const FilmLook& look, const float* vignette) {
  each_triple<N>(count, [&]<int M, int K>(int x) {
    using L = Lanes<M>;
    typename L::U pixels[K], filmed[K];
    typename L::F factors[K];
    for (int j = 0; j < K; ++j) pixels[j] = L::load(in + x + j * M), factors[j] = L::load(vignette + x + j * M);
    Pixels<M>::template film<K>(pixels, filmed, x0 + x, r, look, factors);
    for (int j = 0; j < K; ++j) L::store(out + x + j * M, filmed[j]);
  });
}

template <int N>
void units_span(const u32* in, const UnitRow& out, int width) {
  each_group<N>(width, [&]<int M>(int x) {
    const typename Lanes<M>::U p = Lanes<M>::load(in + x);
    for (int ch = 0; ch < 3; ++ch) Lanes<M>::store(out.channel[ch] + x + 1, Pixels<M>::channel(p, 16 - 8 * ch));
  });
  for (float* const line : out.channel) line[0] = line[1], line[width + 1] = line[width];
}

template <int N>
void sharpen_span(const UnitRow& up, const UnitRow& row, const UnitRow& down, u32* out, int width, float peak) {
  each_group<N>(width, [&]<int M>(int x) {
    using L = Lanes<M>;
    typename L::U pixel{};
    for (int ch = 0; ch < 3; ++ch) {
      const float* line = row.channel[ch] + x;
      const typename L::F sharp = Pixels<M>::sharpen(L::load(line + 1), L::load(up.channel[ch] + x + 1),
                                                     L::load(down.channel[ch] + x + 1), L::load(line + 2),
                                                     L::load(line), peak);
      pixel |= Pixels<M>::byte_of(sharp) << (16 - 8 * ch);
    }
    L::store(out + x, pixel);
  });
}

template <int N>
void combine_span(const u32* in, u32* out, int count, const GlowLines& lines, float fy, float intensity) {
  each_group<N>(count, [&]<int M>(int x) {
    using L = Lanes<M>;
    const typename L::F top[3] = {L::load(lines.top[0] + x), L::load(lines.top[1] + x), L::load(lines.top[2] + x)};
    const typename L::F bottom[3] = {L::load(lines.bottom[0] + x), L::load(lines.bottom[1] + x),
                                     L::load(lines.bottom[2] + x)};
    L::store(out + x, Pixels<M>::combine(L::load(in + x), top, bottom, fy, intensity));
  });
}

// Each float the five taps' sum of (a + (b - a) * t) * weight, taps in order, from zero.
template <int N>
void blur_down_span(const float* grid, float* out, int count, int line, const BlurTaps& at) {
  each_group<N>(count, [&]<int M>(int e) {
    using L = Lanes<M>;
    typename L::F sum = L::splat(0.0f);
    for (int tap = 0; tap < 5; ++tap) {
      const typename L::F a = L::load(grid + at.lo[tap] * line + e);
      const typename L::F b = L::load(grid + at.hi[tap] * line + e);
      sum += (a + (b - a) * at.t[tap]) * kBlurWeights[tap];
    }
    L::store(out + e, sum);
  });
}

template <int N>
void add_bytes_span(const kelprun::u8* bytes, u32* sums, std::size_t count) {
  each_group<N>(static_cast<int>(count), [&]<int M>(int i) {
    Lanes<M>::store(sums + i, Lanes<M>::load(sums + i) + Lanes<M>::widen_bytes(bytes + i));
  });
}

template <int N>
void glow_line_span(const float* row, int plane, const kelprun::i32* x0, const float* fx, float* out, int width) {
  each_group<N>(width, [&]<int M>(int i) {
    using L = Lanes<M>;
    using F = typename L::F;
    using I = typename L::I;
    const I cell = (I)L::load(reinterpret_cast<const u32*>(x0 + i));
    const F t = L::load(fx + i);
    // The columns' cells rise with the columns; where they and the cells after them lie within
    // M cells of the first, one load of those M cells and two permutes stand for the gathers.
    bool window = false;
    int first = 0;
    if constexpr (requires { L::permute(typename L::U{}, I{}); }) {
      first = x0[i];
      window = x0[i + M - 1] + 1 - first < M && first + M <= kBloomColumns;
    }
    for (int ch = 0; ch < 3; ++ch) {
      const auto* cells = reinterpret_cast<const u32*>(row + static_cast<std::size_t>(ch) * plane);
      F a, b;
      if constexpr (requires { L::permute(typename L::U{}, I{}); }) {
        if (window) {
          const typename L::U near = L::load(cells + first);
          a = std::bit_cast<F>(L::permute(near, cell - first));
          b = std::bit_cast<F>(L::permute(near, cell - first + 1));
        }
      }
      if (!window) {
        a = std::bit_cast<F>(L::gather(cells, cell));
        b = std::bit_cast<F>(L::gather(cells + 1, cell));
      }
      L::store(out + static_cast<std::size_t>(ch) * width + i, a + (b - a) * t);
    }
  });
}

// The same sums along a row: the taps' cells at a fixed distance from each position.
template <int N>
void blur_along_span(const float* row, float* out, const AlongTaps& taps) {
  each_group<N>(kBloomColumns, [&]<int M>(int j) {
    using L = Lanes<M>;
    typename L::F sum = L::splat(0.0f);
    for (int tap = 0; tap < 5; ++tap) {
      const typename L::F a = L::load(row + j + taps.offset[tap]);
      const typename L::F b = L::load(row + j + taps.offset[tap] + 1);
      sum += (a + (b - a) * L::load(taps.t[tap] + j)) * kBlurWeights[tap];
    }
    L::store(out + j, sum);
  });
}

// Each cell's box average, kept where it outshines the brightest channel of the eight pixels
// around it (their indices limited to the picture).
template <int N>
void bright_cells_span(const BrightRow& row, float* cells, int plane) {
  static constexpr float kSurround[8][2] = {{5, 0},   {3.54f, 3.54f},   {0, 5},  {-3.54f, 3.54f},
                                            {-5, 0},  {-3.54f, -3.54f}, {0, -5}, {3.54f, -3.54f}};
  const auto limit = [](int v, int high) { return v < 0 ? 0 : (high < v ? high : v); };
  const u32* lines[8];
  for (int i = 0; i < 8; ++i) {
    const int y = static_cast<int>(kSurround[i][1] * row.sy + (static_cast<float>(row.r) + 0.5f) * row.sy);
    lines[i] = row.src + static_cast<std::size_t>(limit(y, row.height - 1)) * row.width;
  }
  each_group<N>(kBloomColumns, [&]<int M>(int c) {
    using L = Lanes<M>;
    using P = Pixels<M>;
    using F = typename L::F;
    using I = typename L::I;
    using U = typename L::U;
    const F column = L::to_float((I)L::index(c)) + 0.5f;
    F q = L::splat(0.0f);
    for (int i = 0; i < 8; ++i) {
      const I x = L::truncate(kSurround[i][0] * row.sx + column * row.sx);
      const U p = L::gather(lines[i], lane_min(lane_max(x, I{} & 0), I{} + (row.width - 1)));
      const U red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
      q += L::to_float((I)lane_max(lane_max(red, green), blue)) / 255.0f;
    }
    F avg[3];
    for (int ch = 0; ch < 3; ++ch) avg[ch] = L::to_float((I)L::load(row.sums[ch] + c)) / row.cells;
    const F threshold = lane_max(L::splat(0.85f), q * 0.125f + 0.25f);
    const F keep = P::smooth(P::clamp01((lane_max(lane_max(avg[0], avg[1]), avg[2]) - threshold) / 0.12f));
    for (int ch = 0; ch < 3; ++ch) L::store(cells + static_cast<std::size_t>(ch) * plane + c, avg[ch] * keep);
  });
}

template <int N>
constexpr PostSpans post_spans_of() {
  return {grade_span<N>,   film_span<N>,         units_span<N>, sharpen_span<N>, combine_span<N>,
          blur_down_span<N>, blur_along_span<N>, add_bytes_span<N>, glow_line_span<N>, bright_cells_span<N>};
}

}  // namespace
}  // namespace talvok
