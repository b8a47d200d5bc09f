#pragma once
#include <array>
#include <functional>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// The picture filters' row kernels. Pictures are W x H pixels of 0x00RRGGBB, rows one after
// another; the top byte is ignored on input and written as 0. Each call writes only its own
// output row (or blur line) and reads only the inputs, so the rows of one kernel may run at once.

void grade_row(int r, const kelprun::u32* src, kelprun::u32* dst, int width, float contrast, float saturation,
               float warmth);
// light_frame: the alternate art drew its light pictures last frame (the grade part is skipped);
// n: the presentation number, which moves the grain.
void art_look_row(int r, const kelprun::u32* src, kelprun::u32* dst, int width, int height, float contrast,
                  float saturation, float warmth, bool light_frame, kelprun::u32 n);
// peak: -1 / (8 - 3 x sharpen), 0 or negative.
void sharpen_row(int r, const kelprun::u32* src, kelprun::u32* dst, int width, int height, float peak);

// The bloom's grid: 240 x 136 cells of red, green and blue floats.
constexpr int kBloomColumns = 240;
constexpr int kBloomRows = 136;
using BloomGrid = std::vector<float>;  // kBloomColumns * kBloomRows * 3
BloomGrid make_bloom_grid();

void bloom_bright_row(int r, const kelprun::u32* src, int width, int height, float sx, float sy, int box_width,
                      int box_height, float* grid);
// Along a row (line r of the grid's rows, n = 240) or a column (n = 136).
void bloom_blur_line(int r, const float* src, float* dst, bool along_row, int n, float spread);

// The combine's column table: for each output column its grid column and fraction.
struct BloomColumnTable {
  std::vector<kelprun::i32> x0;
  std::vector<float> fx;
};
BloomColumnTable bloom_column_table(int width);
void bloom_combine_row(int r, const kelprun::u32* src, kelprun::u32* dst, int width, float sy, const float* grid,
                       const BloomColumnTable& columns, float intensity);

// Runs row(0) .. row(count - 1) on the render threads and this thread; returns when all are done.
// Serial (one thread) when the pool has no render threads.
void for_each_row(int count, const std::function<void(int)>& row);

// The whole bloom in its order (bright pass, blur rows and columns at spreads 1 and 2.5,
// combine) from src into dst; the two grids are the caller's working space.
void bloom(const kelprun::u32* src, kelprun::u32* dst, int width, int height, float intensity, BloomGrid& a,
           BloomGrid& b);

}  // namespace talvok
