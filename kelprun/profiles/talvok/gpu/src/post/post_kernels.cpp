#include "talvok/gpu/post_kernels.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "post/post_lanes.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/span_paths.h"

namespace talvok {

PostSpans post_spans_scalar() { return post_spans_of<1>(); }

namespace {

using P = Pixels<1>;

int limit(int v, int high) { return std::min(std::max(v, 0), high); }

std::atomic<int> chosen_path{-1};

const PostSpans& active_spans() {
  static const PostSpans scalar = post_spans_scalar();
  switch (post_path()) {
    case PostPath::avx512: {
      static const PostSpans avx512 = post_spans_avx512();
      return avx512;
    }
    case PostPath::avx2: {
      static const PostSpans avx2 = post_spans_avx2();
      return avx2;
    }
    case PostPath::sse41: {
      static const PostSpans sse41 = post_spans_sse41();
      return sse41;
    }
    case PostPath::scalar: break;
  }
  return scalar;
}

float row_dy(int r, int height) { return ((static_cast<float>(r) + 0.5f) / static_cast<float>(height) - 0.5f) * 0.82f; }

void vignette_row(int r, int width, int height, bool light_frame, float* factors) {
  const float dy = row_dy(r, height);
  for (int i = 0; i < width; ++i) {
    const float dx = (static_cast<float>(i) + 0.5f) / static_cast<float>(width) - 0.5f;
    const float d = P::clamp01(std::sqrt(dx * dx + dy * dy) * 1.45f);
    factors[i] = 1.0f - std::pow(d, 2.4f) * (light_frame ? 0.25f : 0.55f);
  }
}

// The bright pass of grid row r: each cell's box sums (integers, in any order: the box's rows
// added up column by column first, then each cell's columns), then the cells kept where they
// outshine their surround.
void bloom_bright_row(int r, const u32* src, int width, int height, float sx, float sy, int box_width, int box_height,
                      float* grid) {
  const int top = static_cast<int>(static_cast<float>(r) * sy);
  static_assert(std::endian::native == std::endian::little, "a pixel's bytes are blue, green, red, top");
  thread_local std::vector<u32> columns;  // per column its blue, green, red and top byte sums
  const std::size_t bytes = static_cast<std::size_t>(width) * 4;
  columns.assign(bytes, 0);
  const PostSpans& spans = active_spans();
  for (int y = 0; y < box_height; ++y) {
    const u32* line = src + static_cast<std::size_t>(limit(top + y, height - 1)) * width;
    spans.add_bytes(reinterpret_cast<const kelprun::u8*>(line), columns.data(), bytes);
  }
  u32 sums[3][kBloomColumns];
  for (int c = 0; c < kBloomColumns; ++c) {
    const int first = static_cast<int>(static_cast<float>(c) * sx);
    u32 red = 0, green = 0, blue = 0;
    const auto add = [&](int x) {
      const u32* column = columns.data() + static_cast<std::size_t>(x) * 4;
      blue += column[0], green += column[1], red += column[2];
    };
    if (first + box_width <= width) {
      for (int x = first; x < first + box_width; ++x) add(x);
    } else {
      for (int x = 0; x < box_width; ++x) add(limit(first + x, width - 1));
    }
    sums[0][c] = red, sums[1][c] = green, sums[2][c] = blue;
  }
  const BrightRow row{src, width, height, sx, sy, r, sums, static_cast<float>(box_height * box_width) * 255.0f};
  spans.bright_cells(row, grid + static_cast<std::size_t>(r) * kBloomColumns, kBloomPlane);
}

constexpr float kBlurOffsets[5] = {0.0f, 1.3846154f, -1.3846154f, 3.2307692f, -3.2307692f};

// Tap `tap` at position j of a line: the first cell, unlimited, and the fraction past it.
int tap_cell(float spread, int tap, int j, float& t) {
  const float position = spread * kBlurOffsets[tap] + static_cast<float>(j);
  const float i0 = std::floor(position);
  t = position - i0;
  return static_cast<int>(i0);
}

// The blur's five taps at each position of a line of n cells.
std::vector<BlurTaps> blur_taps(int n, float spread) {
  std::vector<BlurTaps> taps(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    BlurTaps& at = taps[static_cast<std::size_t>(j)];
    for (int tap = 0; tap < 5; ++tap) {
      const int i0 = tap_cell(spread, tap, j, at.t[tap]);
      at.lo[tap] = limit(i0, n - 1);
      at.hi[tap] = limit(i0 + 1, n - 1);
    }
  }
  return taps;
}

// The taps along a grid row. Each tap's first cell keeps one distance from the position at
// every position (the spreads' offsets are far from whole numbers), which the row's repeated
// ends turn into the limited cells.
struct AlongTable {
  AlongTaps taps;
  std::vector<float> t;  // five rows of kBloomColumns fractions
};
AlongTable along_table(float spread) {
  AlongTable table;
  table.t.resize(static_cast<std::size_t>(kBloomColumns) * 5);
  for (int tap = 0; tap < 5; ++tap) {
    float* t = table.t.data() + static_cast<std::size_t>(tap) * kBloomColumns;
    table.taps.offset[tap] = tap_cell(spread, tap, 0, t[0]);
    for (int j = 1; j < kBloomColumns; ++j) tap_cell(spread, tap, j, t[j]);
    table.taps.t[tap] = t;
  }
  return table;
}

// Cells a tap reaches past a row's ends: 2.5 times the widest offset, and the cell after it.
constexpr int kAlongPad = 10;

// Grid row r of each channel blurred along from `in` into `out`.
void blur_row_along(const PostSpans& spans, const float* in, float* out, int r, const AlongTaps& taps) {
  float padded[kBloomColumns + 2 * kAlongPad];
  for (int ch = 0; ch < 3; ++ch) {
    const std::size_t at = static_cast<std::size_t>(ch) * kBloomPlane + static_cast<std::size_t>(r) * kBloomColumns;
    const float* row = in + at;
    std::fill(padded, padded + kAlongPad, row[0]);
    std::copy(row, row + kBloomColumns, padded + kAlongPad);
    std::fill(padded + kAlongPad + kBloomColumns, padded + kBloomColumns + 2 * kAlongPad, row[kBloomColumns - 1]);
    spans.blur_along(padded + kAlongPad, out + at, taps);
  }
}

// Grid row r of each channel blurred down from `in` into `out`.
void blur_row_down(const PostSpans& spans, const float* in, float* out, int r, const BlurTaps& taps) {
  for (int ch = 0; ch < 3; ++ch) {
    const std::size_t plane = static_cast<std::size_t>(ch) * kBloomPlane;
    spans.blur_down(in + plane, out + plane + static_cast<std::size_t>(r) * kBloomColumns, kBloomColumns,
                    kBloomColumns, taps);
  }
}

// Grid rows interpolated to the picture's columns (planar: red, green, blue lines), two kept
// per thread, so that the rows between two grid rows share them.
struct GlowLineCache {
  std::vector<float> planar[2];
  int grid_row[2] = {-1, -1};

  const float* line(const float* grid, const BloomColumnTable& columns, int k, int width) {
    const int slot = k & 1;
    std::vector<float>& out = planar[slot];
    if (grid_row[slot] != k) {
      out.resize(static_cast<std::size_t>(width) * 3);
      active_spans().glow_line(grid + static_cast<std::size_t>(k) * kBloomColumns, kBloomPlane, columns.x0.data(),
                               columns.fx.data(), out.data(), width);
      grid_row[slot] = k;
    }
    return out.data();
  }
};

// The floats of three picture rows, kept while the rows below take their turn, so that each
// source row is turned into floats once for the rows around it; forget() before each new
// picture or band.
class SharpenRows {
 public:
  void forget() { held_[0] = held_[1] = held_[2] = -1; }

  void sharpen(int r, const u32* src, u32* dst, int width, int height, float peak) {
    const PostSpans& spans = active_spans();
    const UnitRow up = row(spans, src, limit(r - 1, height - 1), width);
    const UnitRow centre = row(spans, src, limit(r, height - 1), width);
    const UnitRow down = row(spans, src, limit(r + 1, height - 1), width);
    spans.sharpen(up, centre, down, dst + static_cast<std::size_t>(r) * width, width, peak);
  }

 private:
  // Rows y - 1, y and y + 1 fall in different slots.
  UnitRow row(const PostSpans& spans, const u32* src, int y, int width) {
    const int slot = y % 3;
    const std::size_t line = static_cast<std::size_t>(width) + 2;
    if (floats_.size() < line * 9) {
      floats_.assign(line * 9, 0.0f);
      forget();
    }
    UnitRow out;
    for (int ch = 0; ch < 3; ++ch) out.channel[ch] = floats_.data() + (static_cast<std::size_t>(slot) * 3 + ch) * line;
    if (held_[slot] != y) {
      spans.units(src + static_cast<std::size_t>(y) * width, out, width);
      held_[slot] = y;
    }
    return out;
  }

  std::vector<float> floats_;
  int held_[3] = {-1, -1, -1};
};

constexpr int kBlock = 256;         // pixels of a row carried from one step to the next
constexpr int kBandPixels = 32768;  // a band's pixels at most: its rows in and out stay in the cache

}  // namespace

PostPath post_path_for(const SpanPaths& paths) {
  if (paths.span_avx512) return PostPath::avx512;
  if (paths.span_avx2) return PostPath::avx2;
  return paths.cpu_has_sse41 ? PostPath::sse41 : PostPath::scalar;
}

PostPath post_path() {
  int path = chosen_path.load(std::memory_order_acquire);
  if (path < 0) {
    path = static_cast<int>(post_path_for(span_paths_from_environment()));
    chosen_path.store(path, std::memory_order_release);
  }
  return static_cast<PostPath>(path);
}

void set_post_path(PostPath path) { chosen_path.store(static_cast<int>(path), std::memory_order_release); }

void grade_row(int r, const u32* src, u32* dst, int width, float contrast, float saturation, float warmth) {
  const std::size_t at = static_cast<std::size_t>(r) * width;
  active_spans().grade(src + at, dst + at, width, {contrast, saturation, warmth});
}

void art_look_row(int r, const u32* src, u32* dst, int width, int height, float contrast, float saturation,
                  float warmth, bool light_frame, u32 n) {
  std::vector<float> factors(static_cast<std::size_t>(width));
  vignette_row(r, width, height, light_frame, factors.data());
  const std::size_t at = static_cast<std::size_t>(r) * width;
  active_spans().film(src + at, dst + at, width, 0, r, {contrast, saturation, warmth, light_frame, n}, factors.data());
}

void sharpen_row(int r, const u32* src, u32* dst, int width, int height, float peak) {
  thread_local SharpenRows rows;
  rows.forget();  // the rows kept may be another picture's
  rows.sharpen(r, src, dst, width, height, peak);
}

void sharpen_picture(const u32* src, u32* dst, int width, int height, float peak) {
  for_each_band(height, width, [&](int first, int end) {
    thread_local SharpenRows rows;
    rows.forget();
    for (int r = first; r < end; ++r) rows.sharpen(r, src, dst, width, height, peak);
  });
}

const float* film_vignette(FilmVignette& kept, int width, int height, bool light_frame) {
  if (kept.width != width || kept.height != height || kept.light_frame != light_frame) {
    kept.factors.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for_each_row(height, [&](int r) {
      vignette_row(r, width, height, light_frame, kept.factors.data() + static_cast<std::size_t>(r) * width);
    });
    kept.width = width, kept.height = height, kept.light_frame = light_frame;
  }
  return kept.factors.data();
}

BloomGrid make_bloom_grid() { return BloomGrid(static_cast<std::size_t>(kBloomColumns) * kBloomRows * 3, 0.0f); }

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

// Rows that depend only on their own row of the grid before share a loop: the bright pass and
// the blur along at spread 1 into b; the blur down at 1 into a and along at 2.5 into the third
// grid; then the blur down at 2.5 into b.
const float* bloom_glow(const u32* src, int width, int height, BloomGrid& a, BloomGrid& b) {
  const float sx = static_cast<float>(width) / static_cast<float>(kBloomColumns);
  const float sy = static_cast<float>(height) / static_cast<float>(kBloomRows);
  const int box_width = std::max(1, width / kBloomColumns), box_height = std::max(1, height / kBloomRows);
  const AlongTable along_near = along_table(1.0f), along_far = along_table(2.5f);
  const std::vector<BlurTaps> down_near = blur_taps(kBloomRows, 1.0f), down_far = blur_taps(kBloomRows, 2.5f);
  // The calling thread's own third grid; the lambdas below run on the pool's threads too, so
  // they take its address, not the thread-local name.
  thread_local BloomGrid kept_third = make_bloom_grid();
  float* const third = kept_third.data();
  const PostSpans& spans = active_spans();
  for_each_row(kBloomRows, [&](int r) {
    bloom_bright_row(r, src, width, height, sx, sy, box_width, box_height, a.data());
    blur_row_along(spans, a.data(), b.data(), r, along_near.taps);
  });
  for_each_row(kBloomRows, [&](int r) {
    blur_row_down(spans, b.data(), a.data(), r, down_near[static_cast<std::size_t>(r)]);
    blur_row_along(spans, a.data(), third, r, along_far.taps);
  });
  for_each_row(kBloomRows, [&](int r) { blur_row_down(spans, third, b.data(), r, down_far[static_cast<std::size_t>(r)]); });
  return b.data();
}

void final_pass(const u32* src, u32* dst, int width, int height, const Glow* glow, const ColourStep& step) {
  const PostSpans& spans = active_spans();
  const BloomColumnTable columns = glow != nullptr ? bloom_column_table(width) : BloomColumnTable{};
  const float sy = static_cast<float>(height) / static_cast<float>(kBloomRows);
  for_each_band(height, width, [&](int first, int end) {
    thread_local GlowLineCache cache;
    cache.grid_row[0] = cache.grid_row[1] = -1;
    u32 block[kBlock];
    for (int r = first; r < end; ++r) {
      const std::size_t row = static_cast<std::size_t>(r) * width;
      GlowLines lines{};
      float fy = 0;
      if (glow != nullptr) {
        const float y = std::min(135.0f, std::max(0.0f, (static_cast<float>(r) + 0.5f) / sy - 0.5f));
        const int y0 = std::min(static_cast<int>(y), 134);
        fy = y - static_cast<float>(y0);
        const float* top = cache.line(glow->grid, columns, y0, width);
        const float* bottom = cache.line(glow->grid, columns, y0 + 1, width);
        for (int ch = 0; ch < 3; ++ch) {
          lines.top[ch] = top + static_cast<std::size_t>(ch) * width;
          lines.bottom[ch] = bottom + static_cast<std::size_t>(ch) * width;
        }
      }
      for (int x = 0; x < width; x += kBlock) {
        const int count = std::min(kBlock, width - x);
        const u32* in = src + row + x;
        u32* out = dst + row + x;
        if (glow != nullptr) {
          GlowLines at = lines;
          for (int ch = 0; ch < 3; ++ch) at.top[ch] += x, at.bottom[ch] += x;
          u32* glowing = step.kind == ColourStep::Kind::none ? out : block;
          spans.combine(in, glowing, count, at, fy, glow->intensity);
          in = glowing;
        }
        switch (step.kind) {
          case ColourStep::Kind::grade: spans.grade(in, out, count, step.grade); break;
          case ColourStep::Kind::film: spans.film(in, out, count, x, r, step.film, step.vignette + row + x); break;
          case ColourStep::Kind::none:
            if (in != out) std::copy(in, in + count, out);
            break;
        }
      }
    }
  });
}

void bloom(const u32* src, u32* dst, int width, int height, float intensity, BloomGrid& a, BloomGrid& b) {
  const Glow glow{bloom_glow(src, width, height, a, b), intensity};
  final_pass(src, dst, width, height, &glow, ColourStep{});
}

void for_each_row(int count, const std::function<void(int)>& row) {
  RenderPool& pool = render_pool();
  if (pool.running_threads() == 0 || count < 2) {
    for (int r = 0; r < count; ++r) row(r);
    return;
  }
  std::atomic<int> next{0};
  pool.share([&] {
    for (int r = next.fetch_add(1, std::memory_order_relaxed); r < count; r = next.fetch_add(1, std::memory_order_relaxed)) {
      row(r);
    }
  });
}

void for_each_band(int rows, int width, const std::function<void(int first, int end)>& band) {
  const int threads = render_pool().thread_count();
  const int cache_rows = std::max(1, kBandPixels / std::max(1, width));
  const int shared_rows = std::max(1, (rows + threads * 4 - 1) / (threads * 4));
  const int band_rows = std::min(cache_rows, shared_rows);
  const int bands = (rows + band_rows - 1) / band_rows;
  for_each_row(bands, [&](int b) { band(b * band_rows, std::min(rows, (b + 1) * band_rows)); });
}

}  // namespace talvok
