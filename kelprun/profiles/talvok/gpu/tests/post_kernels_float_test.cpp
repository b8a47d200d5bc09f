// The kernels against their one-pixel float form, operation for operation as the picture filters
// first computed it, on random pictures whose widths leave every lane count a remainder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "talvok/gpu/post_kernels.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/span_paths.h"

namespace talvok {
namespace {

using kelprun::u32;
using Picture = std::vector<u32>;

namespace one_pixel {

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float smooth(float v) { return (3.0f - 2.0f * v) * v * v; }
float ch(u32 p, int shift) { return static_cast<float>((p >> shift) & 0xFF) / 255.0f; }
u32 byte_of(float v) { return static_cast<u32>(static_cast<int>(v * 255.0f + 0.5f)); }
u32 pack(const float v[3]) { return byte_of(v[0]) << 16 | byte_of(v[1]) << 8 | byte_of(v[2]); }

void warm(float v[3], float t, float factor, float h) {
  const float m = (v[0] + v[1] + v[2]) * 0.333f;
  const float mid = m * 6.75f * m * (1.0f - m), low = m * 6.75f * (1.0f - m) * (1.0f - m);
  v[0] = clamp01((mid * 0.4f - low * 0.3f) * t * factor + (1.0f - v[0]) * h + v[0]);
  v[1] = clamp01((mid * 0.14f - low * 0.02f) * t * factor + (1.0f - v[1]) * h + v[1]);
  v[2] = clamp01((low * 0.42f - mid * 0.3f) * t * factor + (1.0f - v[2]) * h + v[2]);
}

u32 grade(u32 p, float c, float s, float t) {
  float v[3] = {ch(p, 16), ch(p, 8), ch(p, 0)};
  const float l = 0.299f * v[0] + 0.587f * v[1] + 0.114f * v[2], k = c * 0.03f;
  for (float& x : v) {
    x = clamp01((x - l) * (s * 0.55f + 1.0f) + l);
    x = std::max(0.0f, (smooth(x) - x) * c * 0.5f + x - k) / (1.0f - k);
  }
  const float h = smooth(clamp01((0.299f * v[0] + 0.587f * v[1] + 0.114f * v[2] - 0.55f) / 0.45f)) * 0.16f * c;
  warm(v, t, 0.035f, h);
  return pack(v);
}

u32 film(u32 p, int i, int r, int w, int h, float c, float s, float t, bool light, u32 n) {
  float v[3] = {ch(p, 16), ch(p, 8), ch(p, 0)};
  if (!light) {
    const float l = 0.299f * v[0] + 0.587f * v[1] + 0.114f * v[2];
    const float k = std::min(1.0f, s * 0.32f * clamp01(1.0f - std::fabs(l - 0.5f) * 1.8f) +
                                       clamp01((v[0] - std::max(v[1], v[2])) * 2.5f) * 0.55f + 0.12f);
    for (float& x : v) {
      const float y = clamp01(((x - l) * k + l - 0.05f) / 0.92f);
      x = std::pow(y, 1.25f) * 0.65f + smooth(y) * 0.35f;
    }
    const float m = (v[0] + v[1] + v[2]) * 0.333f;
    const float g = (smooth(m) / std::max(0.0001f, m) - 1.0f) * c * 0.6f + 1.0f;
    for (float& x : v) x = clamp01(g * x);
    v[0] = (1.0f - v[0] * 0.055000007f) * v[0];
    v[1] = (1.0f - v[1] * 0.06699997f) * v[1];
    v[2] = (1.0f - v[2] * 0.09799999f) * v[2];
    warm(v, t, 0.07f, 0.0f);
  }
  const float m = (v[0] + v[1] + v[2]) * 0.333f;
  u32 u = static_cast<u32>(i / 2) * 1973u + static_cast<u32>(r / 2) * 9277u + n * 26699u;
  u ^= u >> 13;
  u *= 1274126177u;
  const float q = static_cast<float>((u ^ (u >> 16)) & 0xFFFF) / 65535.0f - 0.5f;
  const float grain = (m * 2.6f * (1.0f - m) + 0.35f) * q * 0.07f;
  const float dx = (static_cast<float>(i) + 0.5f) / static_cast<float>(w) - 0.5f;
  const float dy = ((static_cast<float>(r) + 0.5f) / static_cast<float>(h) - 0.5f) * 0.82f;
  const float d = clamp01(std::sqrt(dx * dx + dy * dy) * 1.45f);
  const float vig = 1.0f - std::pow(d, 2.4f) * (light ? 0.25f : 0.55f);
  for (float& x : v) x = clamp01((x + grain) * vig);
  return pack(v);
}

u32 sharpen(const Picture& src, int w, int h, int i, int r, float peak) {
  const auto at = [&](int y, int x) { return src[std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)]; };
  float out[3];
  for (int c = 0; c < 3; ++c) {
    const int shift = 16 - 8 * c;
    const float centre = ch(at(r, i), shift);
    const float n[4] = {ch(at(r - 1, i), shift), ch(at(r + 1, i), shift), ch(at(r, i + 1), shift),
                        ch(at(r, i - 1), shift)};
    float mx = std::max(0.0f, centre), mn = std::min(1.0f, centre);
    for (const float x : n) mx = std::max(mx, x), mn = std::min(mn, x);
    const float a = clamp01(std::min(mn, 1.0f - mx) / std::max(0.0001f, mx));
    const float wgt = std::sqrt(a) * peak;
    out[c] = clamp01(((n[0] + n[1] + n[2] + n[3]) * wgt + centre) / (wgt * 4.0f + 1.0f));
  }
  return pack(out);
}

// The bloom on a grid of 240 x 136 cells of red, green and blue.
Picture bloom(const Picture& src, int w, int h, float b) {
  const float sx = static_cast<float>(w) / 240.0f, sy = static_cast<float>(h) / 136.0f;
  const int bw = std::max(1, w / 240), bh = std::max(1, h / 136);
  const auto at = [&](int y, int x) { return src[std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)]; };
  std::vector<float> a(240 * 136 * 3), t(240 * 136 * 3);
  const float surround[8][2] = {{5, 0},   {3.54f, 3.54f},   {0, 5},  {-3.54f, 3.54f},
                                {-5, 0},  {-3.54f, -3.54f}, {0, -5}, {3.54f, -3.54f}};
  for (int r = 0; r < 136; ++r) {
    for (int c = 0; c < 240; ++c) {
      u32 sums[3] = {0, 0, 0};
      for (int y = 0; y < bh; ++y) {
        for (int x = 0; x < bw; ++x) {
          const u32 p = at(static_cast<int>(static_cast<float>(r) * sy) + y, static_cast<int>(static_cast<float>(c) * sx) + x);
          for (int k = 0; k < 3; ++k) sums[k] += (p >> (16 - 8 * k)) & 0xFF;
        }
      }
      float avg[3];
      for (int k = 0; k < 3; ++k) avg[k] = static_cast<float>(sums[k]) / (static_cast<float>(bh * bw) * 255.0f);
      float q = 0;
      for (const auto& o : surround) {
        const u32 p = at(static_cast<int>(o[1] * sy + (static_cast<float>(r) + 0.5f) * sy),
                         static_cast<int>(o[0] * sx + (static_cast<float>(c) + 0.5f) * sx));
        q += static_cast<float>(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF})) / 255.0f;
      }
      const float threshold = std::max(0.85f, q * 0.125f + 0.25f);
      const float k = smooth(clamp01((std::max(std::max(avg[0], avg[1]), avg[2]) - threshold) / 0.12f));
      for (int j = 0; j < 3; ++j) a[(r * 240 + c) * 3 + j] = avg[j] * k;
    }
  }
  const float offsets[5] = {0.0f, 1.3846154f, -1.3846154f, 3.2307692f, -3.2307692f};
  const float weights[5] = {0.22702703f, 0.31621623f, 0.31621623f, 0.07027027f, 0.07027027f};
  const auto blur = [&](const std::vector<float>& in, std::vector<float>& out, bool rows, float f) {
    const int lines = rows ? 136 : 240, n = rows ? 240 : 136;
    for (int line = 0; line < lines; ++line) {
      for (int j = 0; j < n; ++j) {
        const auto index = [&](int p) { return ((rows ? line : p) * 240 + (rows ? p : line)) * 3; };
        float sum[3] = {0, 0, 0};
        for (int tap = 0; tap < 5; ++tap) {
          const float pos = f * offsets[tap] + static_cast<float>(j), i0 = std::floor(pos), frac = pos - i0;
          const int lo = std::clamp(static_cast<int>(i0), 0, n - 1), hi = std::clamp(static_cast<int>(i0) + 1, 0, n - 1);
          for (int k = 0; k < 3; ++k) {
            sum[k] += (in[index(lo) + k] + (in[index(hi) + k] - in[index(lo) + k]) * frac) * weights[tap];
          }
        }
        for (int k = 0; k < 3; ++k) out[index(j) + k] = sum[k];
      }
    }
  };
  for (const float f : {1.0f, 2.5f}) {
    blur(a, t, true, f);
    blur(t, a, false, f);
  }
  Picture out(src.size());
  for (int r = 0; r < h; ++r) {
    const float y = std::clamp((static_cast<float>(r) + 0.5f) / sy - 0.5f, 0.0f, 135.0f);
    const int y0 = std::min(static_cast<int>(y), 134);
    const float fy = y - static_cast<float>(y0);
    for (int i = 0; i < w; ++i) {
      const float cx = std::clamp((static_cast<float>(i) + 0.5f) / sx - 0.5f, 0.0f, 239.0f);
      const int x0 = std::min(static_cast<int>(cx), 238);
      const float fx = cx - static_cast<float>(x0);
      u32 pixel = 0;
      for (int k = 0; k < 3; ++k) {
        const auto g = [&](int yy, int xx) { return a[(yy * 240 + xx) * 3 + k]; };
        const float top = g(y0, x0) + (g(y0, x0 + 1) - g(y0, x0)) * fx;
        const float bottom = g(y0 + 1, x0) + (g(y0 + 1, x0 + 1) - g(y0 + 1, x0)) * fx;
        const float glow = clamp01(((bottom - top) * fy + top) * b);
        const int shift = 16 - 8 * k;
        pixel |= byte_of(1.0f - (1.0f - glow) * (1.0f - ch(src[r * w + i], shift))) << shift;
      }
      out[r * w + i] = pixel;
    }
  }
  return out;
}

}  // namespace one_pixel

// Random colours with bright blocks among them, so that the bloom keeps some cells.
Picture random_picture(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  Picture p(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const u32 c = rng();
      p[static_cast<std::size_t>(y) * w + x] = ((x / 12 + y / 9) % 4 == 0) ? 0xE8E8E8u | (c & 0xFF171717u) : c;
    }
  }
  return p;
}

std::vector<PostPath> runnable_paths() {
  const CpuFeatures cpu = probe_cpu_features();
  std::vector<PostPath> paths{PostPath::scalar};
  if (cpu.sse41) paths.push_back(PostPath::sse41);
  if (cpu.avx2) paths.push_back(PostPath::avx2);
  if (cpu.avx512) paths.push_back(PostPath::avx512);
  return paths;
}

// The first differing pixel, or -1.
long first_difference(const Picture& got, const Picture& want) {
  const auto at = std::mismatch(got.begin(), got.end(), want.begin());
  return at.first == got.end() ? -1 : static_cast<long>(at.first - got.begin());
}

struct FloatCase {
  int w, h;
  unsigned seed;
  float contrast, saturation, warmth, sharpen, bloom;
};
// Widths of every remainder against 4, 8 and 16 lanes and the picture's edges; the settings'
// ends and the defaults.
constexpr FloatCase kFloatCases[] = {
    {1, 1, 1, 0.5f, 0.4f, 0.5f, 0.3f, 0.75f},      {2, 3, 2, 1.0f, 1.0f, 1.0f, 1.0f, 1.5f},
    {17, 5, 3, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},      {33, 9, 4, 0.5f, 0.4f, 0.5f, 0.3f, 0.75f},
    {241, 137, 5, 0.2f, 0.9f, 0.1f, 0.6f, 1.2f},   {479, 3, 6, 1.0f, 0.0f, 1.0f, 1.0f, 0.3f},
    {480, 272, 7, 0.5f, 0.4f, 0.5f, 0.3f, 0.75f},  {727, 411, 8, 0.7f, 0.2f, 0.8f, 0.5f, 1.5f},
};

class PostKernelsFloat : public ::testing::Test {
 protected:
  void TearDown() override {
    stop_render_threads();
    set_post_path(post_path_for(span_paths_from_environment(), probe_cpu_features()));
  }
};

TEST_F(PostKernelsFloat, EveryPathGivesTheOnePixelFloatFormsBits) {
  for (const FloatCase& c : kFloatCases) {
    const Picture src = random_picture(c.w, c.h, c.seed);
    const float peak = -1.0f / (8.0f - 3.0f * c.sharpen);
    Picture grade(src.size()), film(src.size()), light(src.size()), sharp(src.size());
    for (int r = 0; r < c.h; ++r) {
      for (int i = 0; i < c.w; ++i) {
        const std::size_t at = static_cast<std::size_t>(r) * c.w + i;
        grade[at] = one_pixel::grade(src[at], c.contrast, c.saturation, c.warmth);
        film[at] = one_pixel::film(src[at], i, r, c.w, c.h, c.contrast, c.saturation, c.warmth, false, c.seed);
        light[at] = one_pixel::film(src[at], i, r, c.w, c.h, c.contrast, c.saturation, c.warmth, true, c.seed);
        sharp[at] = one_pixel::sharpen(src, c.w, c.h, i, r, peak);
      }
    }
    const Picture bloomed = one_pixel::bloom(src, c.w, c.h, c.bloom);
    for (const PostPath path : runnable_paths()) {
      set_post_path(path);
      for (const int threads : {1, 3}) {
        SCOPED_TRACE(::testing::Message() << "path " << static_cast<int>(path) << ", " << threads << " threads, "
                                          << c.w << " x " << c.h);
        render_pool().start(threads);
        Picture out(src.size());
        for (int r = 0; r < c.h; ++r) grade_row(r, src.data(), out.data(), c.w, c.contrast, c.saturation, c.warmth);
        EXPECT_EQ(first_difference(out, grade), -1) << "grade";
        for (int r = 0; r < c.h; ++r) {
          art_look_row(r, src.data(), out.data(), c.w, c.h, c.contrast, c.saturation, c.warmth, false, c.seed);
        }
        EXPECT_EQ(first_difference(out, film), -1) << "film look";
        for (int r = 0; r < c.h; ++r) {
          art_look_row(r, src.data(), out.data(), c.w, c.h, c.contrast, c.saturation, c.warmth, true, c.seed);
        }
        EXPECT_EQ(first_difference(out, light), -1) << "film look, light frame";
        sharpen_picture(src.data(), out.data(), c.w, c.h, peak);
        EXPECT_EQ(first_difference(out, sharp), -1) << "sharpen";
        BloomGrid a = make_bloom_grid(), b = make_bloom_grid();
        bloom(src.data(), out.data(), c.w, c.h, c.bloom, a, b);
        EXPECT_EQ(first_difference(out, bloomed), -1) << "bloom";
        stop_render_threads();
      }
    }
  }
}

}  // namespace
}  // namespace talvok
