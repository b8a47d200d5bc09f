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
    for (int x = 0; x < box_width; ++x) {
      const u32* column = columns.data() + static_cast<std::size_t>(limit(first + x, width - 1)) * 4;
      blue += column[0], green += column[1], red += column[2];
    }
    sums[0][c] = red, sums[1][c] = green, sums[2][c] = blue;
  }
  const BrightRow row{src, width, height, sx, sy, r, sums, static_cast<float>(box_height * box_width) * 255.0f};
  spans.bright_cells(row, grid + static_cast<std::size_t>(r) * kBloomColumns * 3);
}

// The blur's five taps at each position of a line of n cells.
std::vector<BlurTaps> blur_taps(int n, float spread) {
  static constexpr float kOffsets[5] = {0.0f, 1.3846154f, -1.3846154f, 3.2307692f, -3.2307692f};
  std::vector<BlurTaps> taps(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    BlurTaps& at = taps[static_cast<std::size_t>(j)];
    for (int tap = 0; tap < 5; ++tap) {
      const float position = spread * kOffsets[tap] + static_cast<float>(j);
      const float i0 = std::floor(position);
      at.t[tap] = position - i0;
      at.lo[tap] = limit(static_cast<int>(i0), n - 1);
      at.hi[tap] = limit(static_cast<int>(i0) + 1, n - 1);
    }
  }
  return taps;
}

constexpr int kGridLine = kBloomColumns * 3;  // the floats of one grid row

constexpr int kColumnLine = kBloomRows * 3;  // the floats of one column of the turned grid

// The grid turned: cell (row r, column c) of `grid` to (row c, column r) of `turned`, and back.
void turn_grid(const float* grid, float* turned) {
  for_each_row(kBloomColumns, [&](int c) {
    float* out = turned + static_cast<std::size_t>(c) * kColumnLine;
    for (int r = 0; r < kBloomRows; ++r) {
      const float* cell = grid + static_cast<std::size_t>(r) * kGridLine + c * 3;
      out[r * 3] = cell[0], out[r * 3 + 1] = cell[1], out[r * 3 + 2] = cell[2];
    }
  });
}
void turn_back(const float* turned, float* grid) {
  for_each_row(kBloomRows, [&](int r) {
    float* out = grid + static_cast<std::size_t>(r) * kGridLine;
    for (int c = 0; c < kBloomColumns; ++c) {
      const float* cell = turned + static_cast<std::size_t>(c) * kColumnLine + r * 3;
      out[c * 3] = cell[0], out[c * 3 + 1] = cell[1], out[c * 3 + 2] = cell[2];
    }
  });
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
      active_spans().glow_line(grid + static_cast<std::size_t>(k) * kGridLine, columns.x0.data(), columns.fx.data(),
                               out.data(), width);
      grid_row[slot] = k;
    }
    return out.data();
  }
};

// The floats of three picture rows, kept while the rows below take their turn, so that each
// source row is turned into floats once for the rows around it.
// forget() before each new picture or band.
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
    if (floats_.size() < line * 9) floats_.assign(line * 9, 0.0f), forget();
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

PostPath post_path_for(const SpanPaths& paths, const CpuFeatures& cpu) {
  if (paths.span_avx2) return cpu.avx512 ? PostPath::avx512 : PostPath::avx2;
  return paths.cpu_has_sse41 ? PostPath::sse41 : PostPath::scalar;
}

PostPath post_path() {
  int path = chosen_path.load(std::memory_order_acquire);
  if (path < 0) {
    path = static_cast<int>(post_path_for(span_paths_from_environment(), probe_cpu_features()));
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
  SharpenRows rows;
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

// The blur along the rows runs as a blur down the columns of the turned grid, so that both
// directions take whole lines of lanes; every cell gets the same sums in the same order.
// Bright rows into a, turned; blurred along at spread 1 and turned back into b; down at 1 into
// a; turned, along at 2.5 and back into a; down at 2.5 into b.
const float* bloom_glow(const u32* src, int width, int height, BloomGrid& a, BloomGrid& b) {
  const float sx = static_cast<float>(width) / static_cast<float>(kBloomColumns);
  const float sy = static_cast<float>(height) / static_cast<float>(kBloomRows);
  const int box_width = std::max(1, width / kBloomColumns), box_height = std::max(1, height / kBloomRows);
  const std::vector<BlurTaps> rows_near = blur_taps(kBloomColumns, 1.0f), rows_far = blur_taps(kBloomColumns, 2.5f);
  const std::vector<BlurTaps> columns_near = blur_taps(kBloomRows, 1.0f), columns_far = blur_taps(kBloomRows, 2.5f);
  // The calling thread's own turned grids; the lambdas below run on the pool's threads too, so
  // they take the addresses, not the thread-local names.
  thread_local BloomGrid kept_turned = make_bloom_grid(), kept_blurred = make_bloom_grid();
  float* const turned = kept_turned.data();
  float* const blurred = kept_blurred.data();
  const PostSpans& spans = active_spans();
  const auto along = [&](const BloomGrid& in, BloomGrid& out, const std::vector<BlurTaps>& taps) {
    turn_grid(in.data(), turned);
    for_each_row(kBloomColumns, [&](int c) {
      spans.blur_down(turned, blurred + static_cast<std::size_t>(c) * kColumnLine, kColumnLine, kColumnLine,
                      taps[static_cast<std::size_t>(c)]);
    });
    turn_back(blurred, out.data());
  };
  const auto down = [&](const BloomGrid& in, BloomGrid& out, const std::vector<BlurTaps>& taps) {
    for_each_row(kBloomRows, [&](int r) {
      spans.blur_down(in.data(), out.data() + static_cast<std::size_t>(r) * kGridLine, kGridLine, kGridLine,
                      taps[static_cast<std::size_t>(r)]);
    });
  };
  for_each_row(kBloomRows, [&](int r) { bloom_bright_row(r, src, width, height, sx, sy, box_width, box_height, a.data()); });
  along(a, b, rows_near);
  down(b, a, columns_near);
  along(a, a, rows_far);
  down(a, b, columns_far);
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
