// The kernels against their one-pixel float form, operation for operation as the picture filters
// first computed it, on random pictures whose widths leave every lane count a remainder.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "post_kernel_forms.h"
#include "talvok/gpu/post_kernels.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/span_paths.h"

namespace talvok {
namespace {

using kelprun::u32;
using Picture = std::vector<u32>;

using OnePixel = kernel_forms::Forms<float>;

// Random colours with bright blocks among them, so that the bloom keeps some cells.
Picture random_picture(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  Picture p(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const u32 c = rng();
      // The OR puts each channel of a bright block between 0xE8 and 0xFF, at least 0.91 and so
      // above the bloom's lowest threshold of 0.85. The top byte stays random, so the kernels must
      // ignore it.
      p[static_cast<std::size_t>(y) * w + x] = ((x / 12 + y / 9) % 4 == 0) ? 0xE8E8E8u | (c & 0xFF171717u) : c;
    }
  }
  return p;
}

// The scalar path is always listed. The others need the probe's consent, since an instruction the
// processor lacks would end the process.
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
  // This form of mismatch reads as many pixels from want as got has, so want must not be shorter.
  // The callers size both from the same source picture.
  const auto at = std::mismatch(got.begin(), got.end(), want.begin());
  return at.first == got.end() ? -1 : static_cast<long>(at.first - got.begin());
}

// seed picks the random picture and also serves as the frame number for the film grain.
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
  // The path and the threads belong to the process, not to the fixture. Resetting them here also
  // covers a test that stops early, so the next one does not inherit a forced path.
  void TearDown() override {
    stop_render_threads();
    set_post_path(post_path_for(span_paths_from_environment()));
  }
};

// The expected pictures depend on neither path nor thread count, so they are computed once per
// case. The comparison is exact: a single rounding difference in any lane or remainder fails it.
TEST_F(PostKernelsFloat, EveryPathGivesTheOnePixelFloatFormsBits) {
  for (const FloatCase& c : kFloatCases) {
    const Picture src = random_picture(c.w, c.h, c.seed);
    // Sharpen settings 0 to 1 give -1/8 to -1/5. Both sides receive this same float, so its
    // rounding cannot cause a difference.
    const float peak = -1.0f / (8.0f - 3.0f * c.sharpen);
    Picture grade(src.size()), film(src.size()), light(src.size()), sharp(src.size());
    for (int r = 0; r < c.h; ++r) {
      for (int i = 0; i < c.w; ++i) {
        const std::size_t at = static_cast<std::size_t>(r) * c.w + i;
        grade[at] = OnePixel::grade(src[at], c.contrast, c.saturation, c.warmth);
        film[at] = OnePixel::film(src[at], i, r, c.w, c.h, c.contrast, c.saturation, c.warmth, false, c.seed);
        light[at] = OnePixel::film(src[at], i, r, c.w, c.h, c.contrast, c.saturation, c.warmth, true, c.seed);
        sharp[at] = OnePixel::sharpen(src, c.w, c.h, i, r, peak);
      }
    }
    const Picture bloomed = OnePixel::bloom(src, c.w, c.h, c.bloom);
    for (const PostPath path : runnable_paths()) {
      set_post_path(path);
      // The grade and film rows are called directly from this thread. The thread count is aimed at
      // sharpen_picture and bloom, which take the whole picture.
      for (const int threads : {1, 3}) {
        SCOPED_TRACE(::testing::Message() << "path " << static_cast<int>(path) << ", " << threads << " threads, "
                                          << c.w << " x " << c.h);
        render_pool().start(threads);
        // out is reused from filter to filter, so a pixel that a kernel skips keeps the previous
        // filter's colour and would normally show up as a difference.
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
        // Fresh grids for each run keep one path's cells from reaching the next.
        BloomGrid a = make_bloom_grid(), b = make_bloom_grid();
        bloom(src.data(), out.data(), c.w, c.h, c.bloom, a, b);
        EXPECT_EQ(first_difference(out, bloomed), -1) << "bloom";
        // The pool is stopped before the next round starts it with another count or switches the
        // path.
        stop_render_threads();
      }
    }
  }
}

}  // namespace
}  // namespace talvok
