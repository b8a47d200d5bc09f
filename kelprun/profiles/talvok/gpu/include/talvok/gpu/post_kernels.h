#pragma once
#include <functional>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

struct SpanPaths;

// The picture filters' kernels. Pictures are W x H pixels of 0x00RRGGBB, rows one after
// another; the top byte is ignored on input and written as 0. The kernels run in lanes of the
// instruction set chosen at start (sixteen with AVX-512, eight with AVX2, four with SSE4.1, else
// one pixel at a time); every path and every thread count gives the same bits.

enum class PostPath : kelprun::u8 { scalar, sse41, avx2, avx512 };
// The path for the spans' choice: AVX-512 where the sixteen-pixel span is on, AVX2 where the
// eight-pixel one is, else SSE4.1 where the processor has it (and TALVOK_GPU_SSE41 does not turn
// it off), else scalar.
PostPath post_path_for(const SpanPaths& paths);
// The path in use: set_post_path's, or post_path_for the environment's spans when none was set.
PostPath post_path();
// Only with no kernel running; avx512, avx2 and sse41 only where the processor has them.
void set_post_path(PostPath path);

struct ColourGrade {
  float contrast = 0, saturation = 0, warmth = 0;
};
// light_frame: the alternate art drew its light pictures last frame (the grade part is skipped);
// n: the presentation number, which moves the grain.
struct FilmLook {
  float contrast = 0, saturation = 0, warmth = 0;
  bool light_frame = false;
  kelprun::u32 n = 0;
};

// Row r of each kernel. Each call writes only its own output row and reads only the inputs, so
// the rows of one kernel may run at once.
void grade_row(int r, const kelprun::u32* src, kelprun::u32* dst, int width, float contrast, float saturation,
               float warmth);
void art_look_row(int r, const kelprun::u32* src, kelprun::u32* dst, int width, int height, float contrast,
                  float saturation, float warmth, bool light_frame, kelprun::u32 n);
// peak: -1 / (8 - 3 x sharpen), 0 or negative.
void sharpen_row(int r, const kelprun::u32* src, kelprun::u32* dst, int width, int height, float peak);
// The whole picture in bands on the render pool.
void sharpen_picture(const kelprun::u32* src, kelprun::u32* dst, int width, int height, float peak);

// The film look's vignette factor of every pixel, kept while the size and the frame kind stay.
struct FilmVignette {
  int width = 0, height = 0;
  bool light_frame = false;
  std::vector<float> factors;
};
const float* film_vignette(FilmVignette& kept, int width, int height, bool light_frame);

// The bloom's grid: 240 x 136 cells of red, green and blue floats, held as three planes (all
// the red cells row by row, then the green, then the blue) so that a channel's row is one line
// of lanes.
constexpr int kBloomColumns = 240;
constexpr int kBloomRows = 136;
constexpr int kBloomPlane = kBloomColumns * kBloomRows;
using BloomGrid = std::vector<float>;  // kBloomPlane * 3
BloomGrid make_bloom_grid();

// The combine's column table: for each output column its grid column and fraction.
struct BloomColumnTable {
  std::vector<kelprun::i32> x0;
  std::vector<float> fx;
};
BloomColumnTable bloom_column_table(int width);

// The bloom's glow from src: the bright pass, then the blurs along rows and columns at spreads
// 1 and 2.5; the two grids are the caller's working space. Returns the grid holding the glow.
const float* bloom_glow(const kelprun::u32* src, int width, int height, BloomGrid& a, BloomGrid& b);

// The picture's last pass, fused row by row in blocks that stay in the cache: the bloom's
// combine under `glow` (when not null), then the colour step.
struct Glow {
  const float* grid = nullptr;
  float intensity = 0;
};
struct ColourStep {
  enum class Kind : kelprun::u8 { none, grade, film } kind = Kind::none;
  ColourGrade grade;
  FilmLook film;
  const float* vignette = nullptr;  // the film look's factors (film_vignette)
};
void final_pass(const kelprun::u32* src, kelprun::u32* dst, int width, int height, const Glow* glow,
                const ColourStep& step);

// The whole bloom (its glow, then the combine) from src into dst.
void bloom(const kelprun::u32* src, kelprun::u32* dst, int width, int height, float intensity, BloomGrid& a,
           BloomGrid& b);

// Runs row(0) .. row(count - 1) on this thread and the render threads that join it (a share of
// the pool); returns when all are done. Serial (one thread) when the pool has no render threads.
void for_each_row(int count, const std::function<void(int)>& row);
// The same over bands of rows [first, end) of a picture `width` pixels wide: bands small enough
// for the cache and numerous enough to share among the threads.
void for_each_band(int rows, int width, const std::function<void(int first, int end)>& band);

}  // namespace talvok
