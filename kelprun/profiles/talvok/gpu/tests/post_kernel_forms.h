/*
 * Computes reference pixels for the grade, film, sharpen and bloom filters without keeping any
 * state. A colour word is split by ch into channels from 0 to 1, worked on in T, and joined again
 * by pack with a zero top byte. grade, film and sharpen give one pixel per call, while bloom needs
 * the whole picture because its glow spreads between cells. In float the last bits depend on the
 * order of operations, so even an algebraically equal rewrite can change the result.
 */
#pragma once
// The filters' formulas one pixel at a time, written from their description over a number type:
// in double the model the kernels stay within one of, in float the kernels' own order of
// operations.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kelprun/types.h"

namespace talvok::kernel_forms {

using kelprun::u32;
using Picture = std::vector<u32>;

template <class T>
struct Forms {
  // Constants are rounded to T before use. A bare double literal would lift a float expression to
  // double and change its last bits.
  static T n(double v) { return static_cast<T>(v); }
  static T n(int v) { return static_cast<T>(v); }
  static T clamp01(T v) { return std::min(T(1), std::max(T(0), v)); }
  static T smooth(T v) { return (T(3) - T(2) * v) * v * v; }
  static T ch(u32 p, int shift) { return n(static_cast<int>((p >> shift) & 0xFF)) / T(255); }
  // Adding 0.5 before truncation rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The input must
  // lie in 0 to 1, or the result would spill into the neighbouring channel in pack.
  static u32 byte_of(T v) { return static_cast<u32>(static_cast<int>(v * T(255) + n(0.5))); }
  static u32 pack(const T v[3]) { return byte_of(v[0]) << 16 | byte_of(v[1]) << 8 | byte_of(v[2]); }

  // mid peaks at 1 for a brightness of 2/3 and low at 1 for 1/3, so t warms the brighter tones and
  // cools the darker ones. h pulls each channel towards white. With t and h at 0, channels already
  // in range come back unchanged.
  static void warm(T v[3], T t, T factor, T h) {
    const T m = (v[0] + v[1] + v[2]) * n(0.333);
    const T mid = m * n(6.75) * m * (T(1) - m), low = m * n(6.75) * (T(1) - m) * (T(1) - m);
    v[0] = clamp01((mid * n(0.4) - low * n(0.3)) * t * factor + (T(1) - v[0]) * h + v[0]);
    v[1] = clamp01((mid * n(0.14) - low * n(0.02)) * t * factor + (T(1) - v[1]) * h + v[1]);
    v[2] = clamp01((low * n(0.42) - mid * n(0.3)) * t * factor + (T(1) - v[2]) * h + v[2]);
  }

  static u32 grade(u32 p, T c, T s, T t) {
    T v[3] = {ch(p, 16), ch(p, 8), ch(p, 0)};
    const T l = n(0.299) * v[0] + n(0.587) * v[1] + n(0.114) * v[2], k = c * n(0.03);
    for (T& x : v) {
      // The distance from the luma l grows by up to 1.55 at s = 1. l was taken before the loop,
      // since the loop overwrites v.
      x = clamp01((x - l) * (s * n(0.55) + T(1)) + l);
      // Mixes in the S-curve, then moves black down by k and rescales so that 1 stays 1: at c = 1,
      // (1 - 0.03) / 0.97 = 1.
      x = std::max(T(0), (smooth(x) - x) * c * n(0.5) + x - k) / (T(1) - k);
    }
    // The highlight lift uses the luma of the new colours. It starts at 0.55 and reaches 0.16 * c
    // at white.
    const T h = smooth(clamp01((n(0.299) * v[0] + n(0.587) * v[1] + n(0.114) * v[2] - n(0.55)) / n(0.45))) *
                n(0.16) * c;
    warm(v, t, n(0.035), h);
    return pack(v);
  }

  // i is the column and r the row. A light frame skips the colour treatment but still gets grain
  // and a weaker vignette.
  static u32 film(u32 p, int i, int r, int w, int h, T c, T s, T t, bool light, u32 frame) {
    T v[3] = {ch(p, 16), ch(p, 8), ch(p, 0)};
    if (!light) {
      const T l = n(0.299) * v[0] + n(0.587) * v[1] + n(0.114) * v[2];
      // k is the share of colour kept: a floor of 0.12, up to 0.32 * s around middle luma, and up
      // to 0.55 more once red leads the other channels by 0.4.
      const T k = std::min(T(1), s * n(0.32) * clamp01(T(1) - std::fabs(l - n(0.5)) * n(1.8)) +
                                     clamp01((v[0] - std::max(v[1], v[2])) * n(2.5)) * n(0.55) + n(0.12));
      for (T& x : v) {
        // The clamp comes before pow, which would give NaN for a negative base. Values from 0.97
        // up become 1.
        const T y = clamp01(((x - l) * k + l - n(0.05)) / n(0.92));
        x = std::pow(y, n(1.25)) * n(0.65) + smooth(y) * n(0.35);
      }
      const T m = (v[0] + v[1] + v[2]) * n(0.333);
      // One gain for all three channels moves the brightness towards the S-curve and keeps their
      // ratios. The lower bound of 0.0001 avoids 0 / 0 on black.
      const T g = (smooth(m) / std::max(n(0.0001), m) - T(1)) * c * n(0.6) + T(1);
      for (T& x : v) x = clamp01(g * x);
      v[0] = (T(1) - v[0] * n(0.055000007)) * v[0];
      v[1] = (T(1) - v[1] * n(0.06699997)) * v[1];
      v[2] = (T(1) - v[2] * n(0.09799999)) * v[2];
      warm(v, t, n(0.07), T(0));
    }
    const T m = (v[0] + v[1] + v[2]) * n(0.333);
    // Halving the coordinates gives the four pixels of a 2 x 2 cell the same grain, and frame
    // changes it between frames. The unsigned products wrap modulo 2^32, which the hash relies on.
    u32 u = static_cast<u32>(i / 2) * 1973u + static_cast<u32>(r / 2) * 9277u + frame * 26699u;
    u ^= u >> 13;
    u *= 1274126177u;
    const T q = n(static_cast<int>((u ^ (u >> 16)) & 0xFFFF)) / T(65535) - n(0.5);
    const T grain = (m * n(2.6) * (T(1) - m) + n(0.35)) * q * n(0.07);
    const T dx = (n(i) + n(0.5)) / n(w) - n(0.5);
    const T dy = ((n(r) + n(0.5)) / n(h) - n(0.5)) * n(0.82);
    const T d = clamp01(std::sqrt(dx * dx + dy * dy) * n(1.45));
    // In the corner of a large picture d is about 0.94 and its power about 0.86, leaving a factor
    // near 0.79 for a light frame and 0.53 otherwise.
    const T vig = T(1) - std::pow(d, n(2.4)) * (light ? n(0.25) : n(0.55));
    for (T& x : v) x = clamp01((x + grain) * vig);
    return pack(v);
  }

  // peak is negative and must stay above -0.25, or the divisor weight * 4 + 1 could reach 0.
  // Neighbours outside the picture repeat its edge, so a 1 x 1 picture works too.
  static u32 sharpen(const Picture& src, int w, int h, int i, int r, T peak) {
    const auto at = [&](int y, int x) { return src[std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)]; };
    T out[3];
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      const T centre = ch(at(r, i), shift);
      const T e[4] = {ch(at(r - 1, i), shift), ch(at(r + 1, i), shift), ch(at(r, i + 1), shift),
                      ch(at(r, i - 1), shift)};
      T mx = std::max(T(0), centre), mn = std::min(T(1), centre);
      for (const T x : e) mx = std::max(mx, x), mn = std::min(mn, x);
      // The weight fades to 0 as the neighbourhood nears black or white, which limits overshoot.
      const T a = clamp01(std::min(mn, T(1) - mx) / std::max(n(0.0001), mx));
      const T weight = std::sqrt(a) * peak;
      out[c] = clamp01(((e[0] + e[1] + e[2] + e[3]) * weight + centre) / (weight * T(4) + T(1)));
    }
    return pack(out);
  }

  // The whole bloom on a grid of 240 x 136 cells of red, green and blue.
  static Picture bloom(const Picture& src, int w, int h, T b) {
    const T sx = n(w) / T(240), sy = n(h) / T(136);
    // Below 240 x 136 a cell covers less than one pixel, so the block is held to at least one and
    // several cells read the same pixel.
    const int bw = std::max(1, w / 240), bh = std::max(1, h / 136);
    const auto at = [&](int y, int x) { return src[std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)]; };
    std::vector<T> a(240 * 136 * 3), turned(240 * 136 * 3);
    const T surround[8][2] = {{T(5), T(0)},           {n(3.54), n(3.54)},  {T(0), T(5)},  {n(-3.54), n(3.54)},
                              {T(-5), T(0)},          {n(-3.54), n(-3.54)}, {T(0), T(-5)}, {n(3.54), n(-3.54)}};
    for (int r = 0; r < 136; ++r) {
      for (int c = 0; c < 240; ++c) {
        u32 sums[3] = {0, 0, 0};
        for (int y = 0; y < bh; ++y) {
          for (int x = 0; x < bw; ++x) {
            const u32 p = at(static_cast<int>(n(r) * sy) + y, static_cast<int>(n(c) * sx) + x);
            for (int k = 0; k < 3; ++k) sums[k] += (p >> (16 - 8 * k)) & 0xFF;
          }
        }
        T avg[3];
        for (int k = 0; k < 3; ++k) avg[k] = n(static_cast<int>(sums[k])) / (n(bh * bw) * T(255));
        T q = 0;
        for (const auto& o : surround) {
          const u32 p = at(static_cast<int>(o[1] * sy + (n(r) + n(0.5)) * sy), static_cast<int>(o[0] * sx + (n(c) + n(0.5)) * sx));
          q += n(static_cast<int>(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}))) / T(255);
        }
        // q is a sum of eight samples, so q * 0.125 is their mean. A surround of 0.8 puts the
        // threshold at 1.05, which no cell can reach: large bright areas do not glow, small lights
        // do.
        const T threshold = std::max(n(0.85), q * n(0.125) + n(0.25));
        const T k = smooth(clamp01((std::max(std::max(avg[0], avg[1]), avg[2]) - threshold) / n(0.12)));
        for (int j = 0; j < 3; ++j) a[(r * 240 + c) * 3 + j] = avg[j] * k;
      }
    }
    // Each outer tap falls between two cells, so five interpolated reads stand for a nine-cell
    // Gaussian. The weights add up to 1.
    const T offsets[5] = {T(0), n(1.3846154), n(-1.3846154), n(3.2307692), n(-3.2307692)};
    const T weights[5] = {n(0.22702703), n(0.31621623), n(0.31621623), n(0.07027027), n(0.07027027)};
    const auto blur = [&](const std::vector<T>& in, std::vector<T>& out, bool rows, T f) {
      const int lines = rows ? 136 : 240, count = rows ? 240 : 136;
      for (int line = 0; line < lines; ++line) {
        for (int j = 0; j < count; ++j) {
          const auto index = [&](int p) { return ((rows ? line : p) * 240 + (rows ? p : line)) * 3; };
          T sum[3] = {0, 0, 0};
          for (int tap = 0; tap < 5; ++tap) {
            // floor, unlike a cast, keeps frac in 0 to 1 for negative positions: -0.38 gives cell
            // -1 and 0.62, and both cells then clamp to 0.
            const T pos = f * offsets[tap] + n(j), i0 = std::floor(pos), frac = pos - i0;
            const int lo = std::clamp(static_cast<int>(i0), 0, count - 1);
            const int hi = std::clamp(static_cast<int>(i0) + 1, 0, count - 1);
            for (int k = 0; k < 3; ++k) {
              sum[k] += (in[index(lo) + k] + (in[index(hi) + k] - in[index(lo) + k]) * frac) * weights[tap];
            }
          }
          for (int k = 0; k < 3; ++k) out[index(j) + k] = sum[k];
        }
      }
    };
    // Each round goes from a to turned and back, so the result ends in a. in and out must differ,
    // because a line's later cells still read the earlier ones.
    for (const T f : {T(1), n(2.5)}) {
      blur(a, turned, true, f);
      blur(turned, a, false, f);
    }
    Picture out(src.size());
    for (int r = 0; r < h; ++r) {
      const T y = std::clamp((n(r) + n(0.5)) / sy - n(0.5), T(0), T(135));
      // Stopping at 134 keeps y0 + 1 inside the grid. At y = 135, fy is 1 and the last row is
      // taken whole.
      const int y0 = std::min(static_cast<int>(y), 134);
      const T fy = y - n(y0);
      for (int i = 0; i < w; ++i) {
        const T cx = std::clamp((n(i) + n(0.5)) / sx - n(0.5), T(0), T(239));
        const int x0 = std::min(static_cast<int>(cx), 238);
        const T fx = cx - n(x0);
        u32 pixel = 0;
        for (int k = 0; k < 3; ++k) {
          const auto g = [&](int yy, int xx) { return a[(yy * 240 + xx) * 3 + k]; };
          const T top = g(y0, x0) + (g(y0, x0 + 1) - g(y0, x0)) * fx;
          const T bottom = g(y0 + 1, x0) + (g(y0 + 1, x0 + 1) - g(y0 + 1, x0)) * fx;
          const T glow = clamp01(((bottom - top) * fy + top) * b);
          const int shift = 16 - 8 * k;
          // A screen blend: no glow leaves the source as it is, and 0.5 over 0.5 gives 0.75.
          pixel |= byte_of(T(1) - (T(1) - glow) * (T(1) - ch(src[r * w + i], shift))) << shift;
        }
        out[r * w + i] = pixel;
      }
    }
    return out;
  }
};

}  // namespace talvok::kernel_forms
