#include "talvok/gpu/post_kernels.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "talvok/gpu/render_pool.h"

namespace talvok {
namespace {

using kelprun::u32;

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float smooth(float v) { return (3.0f - 2.0f * v) * v * v; }
float channel(u32 pixel, int shift) { return static_cast<float>((pixel >> shift) & 0xFF) / 255.0f; }
u32 byte_of(float v) { return static_cast<u32>(v * 255.0f + 0.5f); }
u32 pack(float r, float g, float b) { return byte_of(r) << 16 | byte_of(g) << 8 | byte_of(b); }
int limit(int v, int high) { return std::min(std::max(v, 0), high); }

struct Warmth {
  float mid, low;
};
Warmth warmth_of(float r, float g, float b) {
  const float m = (r + g + b) * 0.333f;
  return {m * 6.75f * m * (1.0f - m), m * 6.75f * (1.0f - m) * (1.0f - m)};
}

}  // namespace

void grade_row(int r, const u32* src, u32* dst, int width, float contrast, float saturation, float warmth) {
  const u32* in = src + static_cast<std::size_t>(r) * width;
  u32* out = dst + static_cast<std::size_t>(r) * width;
  for (int i = 0; i < width; ++i) {
    float v[3] = {channel(in[i], 16), channel(in[i], 8), channel(in[i], 0)};
    const float l = 0.299f * v[0] + 0.587f * v[1] + 0.114f * v[2];
    const float k = contrast * 0.03f;
    for (float& c : v) {
      c = clamp01((c - l) * (saturation * 0.55f + 1.0f) + l);
      c = std::max(0.0f, (smooth(c) - c) * contrast * 0.5f + c - k) / (1.0f - k);
    }
    const float h = smooth(clamp01((0.299f * v[0] + 0.587f * v[1] + 0.114f * v[2] - 0.55f) / 0.45f)) * 0.16f * contrast;
    const Warmth w = warmth_of(v[0], v[1], v[2]);
    const float red = clamp01((w.mid * 0.4f - w.low * 0.3f) * warmth * 0.035f + (1.0f - v[0]) * h + v[0]);
    const float green = clamp01((w.mid * 0.14f - w.low * 0.02f) * warmth * 0.035f + (1.0f - v[1]) * h + v[1]);
    const float blue = clamp01((w.low * 0.42f - w.mid * 0.3f) * warmth * 0.035f + (1.0f - v[2]) * h + v[2]);
    out[i] = pack(red, green, blue);
  }
}

void art_look_row(int r, const u32* src, u32* dst, int width, int height, float contrast, float saturation,
                  float warmth, bool light_frame, u32 n) {
  const u32* in = src + static_cast<std::size_t>(r) * width;
  u32* out = dst + static_cast<std::size_t>(r) * width;
  const float dy = ((static_cast<float>(r) + 0.5f) / static_cast<float>(height) - 0.5f) * 0.82f;
  for (int i = 0; i < width; ++i) {
    float v[3] = {channel(in[i], 16), channel(in[i], 8), channel(in[i], 0)};
    if (!light_frame) {
      const float l = 0.299f * v[0] + 0.587f * v[1] + 0.114f * v[2];
      const float k = std::min(1.0f, saturation * 0.32f * clamp01(1.0f - std::fabs(l - 0.5f) * 1.8f) +
                                         clamp01((v[0] - std::max(v[1], v[2])) * 2.5f) * 0.55f + 0.12f);
      for (float& c : v) {
        const float y = clamp01(((c - l) * k + l - 0.05f) / 0.92f);
        c = std::pow(y, 1.25f) * 0.65f + smooth(y) * 0.35f;
      }
      const float m = (v[0] + v[1] + v[2]) * 0.333f;
      const float g = (smooth(m) / std::max(0.0001f, m) - 1.0f) * contrast * 0.6f + 1.0f;
      for (float& c : v) c = clamp01(g * c);
      v[0] = (1.0f - v[0] * 0.055000007f) * v[0];
      v[1] = (1.0f - v[1] * 0.06699997f) * v[1];
      v[2] = (1.0f - v[2] * 0.09799999f) * v[2];
      const Warmth w = warmth_of(v[0], v[1], v[2]);
      v[0] = clamp01((w.mid * 0.4f - w.low * 0.3f) * warmth * 0.07f + v[0]);
      v[1] = clamp01((w.mid * 0.14f - w.low * 0.02f) * warmth * 0.07f + v[1]);
      v[2] = clamp01((w.low * 0.42f - w.mid * 0.3f) * warmth * 0.07f + v[2]);
    }
    const float m = (v[0] + v[1] + v[2]) * 0.333f;
    u32 u = static_cast<u32>(i / 2) * 1973u + static_cast<u32>(r / 2) * 9277u + n * 26699u;
    u ^= u >> 13;
    u *= 1274126177u;
    const float q = static_cast<float>((u ^ (u >> 16)) & 0xFFFF) / 65535.0f - 0.5f;
    const float grain = (m * 2.6f * (1.0f - m) + 0.35f) * q * 0.07f;
    const float dx = (static_cast<float>(i) + 0.5f) / static_cast<float>(width) - 0.5f;
    const float d = clamp01(std::sqrt(dx * dx + dy * dy) * 1.45f);
    const float vig = 1.0f - std::pow(d, 2.4f) * (light_frame ? 0.25f : 0.55f);
    for (float& c : v) c = clamp01((c + grain) * vig);
    out[i] = pack(v[0], v[1], v[2]);
  }
}

void sharpen_row(int r, const u32* src, u32* dst, int width, int height, float peak) {
  const u32* up = src + static_cast<std::size_t>(limit(r - 1, height - 1)) * width;
  const u32* row = src + static_cast<std::size_t>(r) * width;
  const u32* down = src + static_cast<std::size_t>(limit(r + 1, height - 1)) * width;
  u32* out = dst + static_cast<std::size_t>(r) * width;
  for (int i = 0; i < width; ++i) {
    const int right = limit(i + 1, width - 1), left = limit(i - 1, width - 1);
    u32 pixel = 0;
    for (const int shift : {16, 8, 0}) {
      const float c = channel(row[i], shift);
      const float n[4] = {channel(up[i], shift), channel(down[i], shift), channel(row[right], shift),
                          channel(row[left], shift)};
      float mx = std::max(0.0f, c), mn = std::min(1.0f, c);
      for (const float v : n) mx = std::max(mx, v), mn = std::min(mn, v);
      const float a = clamp01(std::min(mn, 1.0f - mx) / std::max(0.0001f, mx));
      const float w = std::sqrt(a) * peak;
      const float v = clamp01(((n[0] + n[1] + n[2] + n[3]) * w + c) / (w * 4.0f + 1.0f));
      pixel |= byte_of(v) << shift;
    }
    out[i] = pixel;
  }
}

BloomGrid make_bloom_grid() { return BloomGrid(static_cast<std::size_t>(kBloomColumns) * kBloomRows * 3, 0.0f); }

void bloom_bright_row(int r, const u32* src, int width, int height, float sx, float sy, int box_width, int box_height,
                      float* grid) {
  static constexpr float kSurround[8][2] = {{5, 0},   {3.54f, 3.54f},   {0, 5},  {-3.54f, 3.54f},
                                            {-5, 0},  {-3.54f, -3.54f}, {0, -5}, {3.54f, -3.54f}};
  const auto pixel = [&](int y, int x) { return src[static_cast<std::size_t>(limit(y, height - 1)) * width + limit(x, width - 1)]; };
  const int top = static_cast<int>(static_cast<float>(r) * sy);
  for (int c = 0; c < kBloomColumns; ++c) {
    const int first = static_cast<int>(static_cast<float>(c) * sx);
    u32 sums[3] = {0, 0, 0};
    for (int y = 0; y < box_height; ++y) {
      for (int x = 0; x < box_width; ++x) {
        const u32 p = pixel(top + y, first + x);
        sums[0] += (p >> 16) & 0xFF, sums[1] += (p >> 8) & 0xFF, sums[2] += p & 0xFF;
      }
    }
    const float cells = static_cast<float>(box_height * box_width) * 255.0f;
    const float avg[3] = {static_cast<float>(sums[0]) / cells, static_cast<float>(sums[1]) / cells,
                          static_cast<float>(sums[2]) / cells};
    float q = 0;
    for (const auto& offset : kSurround) {
      const u32 p = pixel(static_cast<int>(offset[1] * sy + (static_cast<float>(r) + 0.5f) * sy),
                          static_cast<int>(offset[0] * sx + (static_cast<float>(c) + 0.5f) * sx));
      q += static_cast<float>(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF})) / 255.0f;
    }
    const float threshold = std::max(0.85f, q * 0.125f + 0.25f);
    const float k = smooth(clamp01((std::max({avg[0], avg[1], avg[2]}) - threshold) / 0.12f));
    float* cell = grid + (static_cast<std::size_t>(r) * kBloomColumns + c) * 3;
    for (int ch = 0; ch < 3; ++ch) cell[ch] = avg[ch] * k;
  }
}

void bloom_blur_line(int r, const float* src, float* dst, bool along_row, int n, float spread) {
  static constexpr float kOffsets[5] = {0.0f, 1.3846154f, -1.3846154f, 3.2307692f, -3.2307692f};
  static constexpr float kWeights[5] = {0.22702703f, 0.31621623f, 0.31621623f, 0.07027027f, 0.07027027f};
  const auto cell = [&](int j) {
    const int x = along_row ? j : r, y = along_row ? r : j;
    return (static_cast<std::size_t>(y) * kBloomColumns + x) * 3;
  };
  for (int j = 0; j < n; ++j) {
    float sum[3] = {0, 0, 0};
    for (int tap = 0; tap < 5; ++tap) {
      const float position = spread * kOffsets[tap] + static_cast<float>(j);
      const float i0 = std::floor(position);
      const float t = position - i0;
      const int lo = limit(static_cast<int>(i0), n - 1), hi = limit(static_cast<int>(i0) + 1, n - 1);
      const float* a = src + cell(lo);
      const float* b = src + cell(hi);
      for (int ch = 0; ch < 3; ++ch) sum[ch] += (a[ch] + (b[ch] - a[ch]) * t) * kWeights[tap];
    }
    float* out = dst + cell(j);
    for (int ch = 0; ch < 3; ++ch) out[ch] = sum[ch];
  }
}

BloomColumnTable bloom_column_table(int width) {
  BloomColumnTable table;
  const float sx = static_cast<float>(width) / static_cast<float>(kBloomColumns);
  table.x0.resize(static_cast<std::size_t>(width));
  table.fx.resize(static_cast<std::size_t>(width));
  for (int i = 0; i < width; ++i) {
    const float cx = std::min(239.0f, std::max(0.0f, (static_cast<float>(i) + 0.5f) / sx - 0.5f));
    const kelprun::i32 x0 = std::min(static_cast<kelprun::i32>(cx), 238);
    table.x0[static_cast<std::size_t>(i)] = x0;
    table.fx[static_cast<std::size_t>(i)] = cx - static_cast<float>(x0);
  }
  return table;
}

void bloom_combine_row(int r, const u32* src, u32* dst, int width, float sy, const float* grid,
                       const BloomColumnTable& columns, float intensity) {
  const float y = std::min(135.0f, std::max(0.0f, (static_cast<float>(r) + 0.5f) / sy - 0.5f));
  const int y0 = std::min(static_cast<int>(y), 134);
  const float fy = y - static_cast<float>(y0);
  const float* top_row = grid + static_cast<std::size_t>(y0) * kBloomColumns * 3;
  const float* bottom_row = top_row + kBloomColumns * 3;
  const u32* in = src + static_cast<std::size_t>(r) * width;
  u32* out = dst + static_cast<std::size_t>(r) * width;
  for (int i = 0; i < width; ++i) {
    const std::size_t x0 = static_cast<std::size_t>(columns.x0[static_cast<std::size_t>(i)]) * 3;
    const float fx = columns.fx[static_cast<std::size_t>(i)];
    u32 pixel = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const float top = top_row[x0 + ch] + (top_row[x0 + 3 + ch] - top_row[x0 + ch]) * fx;
      const float bottom = bottom_row[x0 + ch] + (bottom_row[x0 + 3 + ch] - bottom_row[x0 + ch]) * fx;
      const float glow = clamp01(((bottom - top) * fy + top) * intensity);
      const int shift = 16 - 8 * ch;
      const float source = static_cast<float>((in[i] >> shift) & 0xFF) / 255.0f;
      pixel |= static_cast<u32>((1.0f - (1.0f - glow) * (1.0f - source)) * 255.0f + 0.5f) << shift;
    }
    out[i] = pixel;
  }
}

void for_each_row(int count, const std::function<void(int)>& row) {
  RenderPool& pool = render_pool();
  if (pool.running_threads() == 0 || count < 2) {
    for (int r = 0; r < count; ++r) row(r);
    return;
  }
  std::atomic<int> next{0};
  pool.run([&] {
    for (int r = next.fetch_add(1, std::memory_order_relaxed); r < count; r = next.fetch_add(1, std::memory_order_relaxed)) {
      row(r);
    }
  });
}

void bloom(const u32* src, u32* dst, int width, int height, float intensity, BloomGrid& a, BloomGrid& b) {
  const float sx = static_cast<float>(width) / static_cast<float>(kBloomColumns);
  const float sy = static_cast<float>(height) / static_cast<float>(kBloomRows);
  const int box_width = std::max(1, width / kBloomColumns), box_height = std::max(1, height / kBloomRows);
  for_each_row(kBloomRows, [&](int r) { bloom_bright_row(r, src, width, height, sx, sy, box_width, box_height, a.data()); });
  for (const float spread : {1.0f, 2.5f}) {
    for_each_row(kBloomRows, [&](int r) { bloom_blur_line(r, a.data(), b.data(), true, kBloomColumns, spread); });
    for_each_row(kBloomColumns, [&](int r) { bloom_blur_line(r, b.data(), a.data(), false, kBloomRows, spread); });
  }
  const BloomColumnTable columns = bloom_column_table(width);
  for_each_row(height, [&](int r) { bloom_combine_row(r, src, dst, width, sy, a.data(), columns, intensity); });
}

}  // namespace talvok
