#pragma once
#include "talvok/gpu/post_kernels.h"

namespace talvok {

// Two lines of the bloom's grid interpolated to the picture's columns, one array per channel
// (red, green, blue), each pointing at the span's first column.
struct GlowLines {
  const float* top[3];
  const float* bottom[3];
};

// The bloom blur's five taps at one position of a line of cells: the two cells and the fraction
// between them, with the taps' weights.
struct BlurTaps {
  int lo[5], hi[5];
  float t[5];
};
constexpr float kBlurWeights[5] = {0.22702703f, 0.31621623f, 0.31621623f, 0.07027027f, 0.07027027f};

// The five taps along a grid row at every position j: the first cell j + offset (in a row whose
// ends repeat past its edges) and the fraction t[j].
struct AlongTaps {
  int offset[5];
  const float* t[5];
};

// One grid row of the bloom's bright pass: the picture, the scales from grid cells to pixels,
// the row, the cells' box sums (all red ones, then green, then blue) and the box's pixels times
// 255.
struct BrightRow {
  const kelprun::u32* src;
  int width, height;
  float sx, sy;
  int r;
  const kelprun::u32 (*sums)[kBloomColumns];
  float cells;
};

// One picture row as floats c / 255, one array per channel (red, green, blue), each with a copy
// of the row's first pixel before it and of its last after it: the row's pixel x is at x + 1.
struct UnitRow {
  float* channel[3];
};

// The filters' pixel spans of one instruction set. Each writes only its own output pixels.
struct PostSpans {
  // count pixels from in to out.
  void (*grade)(const kelprun::u32* in, kelprun::u32* out, int count, const ColourGrade& grade);
  // count pixels of row r from column x; vignette: their vignette factors.
  void (*film)(const kelprun::u32* in, kelprun::u32* out, int count, int x, int r, const FilmLook& look,
               const float* vignette);
  // A row of width pixels into its floats, edges copied.
  void (*units)(const kelprun::u32* in, const UnitRow& out, int width);
  // A whole row from the floats of its row and the rows above and below (the same row at the
  // picture's edges).
  void (*sharpen)(const UnitRow& up, const UnitRow& row, const UnitRow& down, kelprun::u32* out, int width,
                  float peak);
  // count pixels under the glow, fy the fraction between the two lines.
  void (*combine)(const kelprun::u32* in, kelprun::u32* out, int count, const GlowLines& lines, float fy,
                  float intensity);
  // One line of the bloom's blur down the columns: count floats, each from the grid's lines
  // `at` names (line floats apart).
  void (*blur_down)(const float* grid, float* out, int count, int line, const BlurTaps& at);
  // One channel's grid row blurred along: row holds the row's cells with its first and last
  // cells repeated enough on either side.
  void (*blur_along)(const float* row, float* out, const AlongTaps& taps);
  // sums[i] += bytes[i] for count bytes: a box row's bytes into its column sums.
  void (*add_bytes)(const kelprun::u8* bytes, kelprun::u32* sums, std::size_t count);
  // A grid row (its red cells at row, green and blue each a plane further) interpolated to the
  // picture's columns by the combine's column table, into three arrays of width floats (red,
  // green, blue) one after another.
  void (*glow_line)(const float* row, int plane, const kelprun::i32* x0, const float* fx, float* out, int width);
  // The bright pass's cells of one grid row: the red ones at cells, green and blue each a plane
  // further.
  void (*bright_cells)(const BrightRow& row, float* cells, int plane);
};

PostSpans post_spans_scalar();
PostSpans post_spans_sse41();
PostSpans post_spans_avx2();
PostSpans post_spans_avx512();

}  // namespace talvok
