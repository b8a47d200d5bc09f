#pragma once
#include <vector>

#include "kelprun/types.h"
#include "label/text_mask.h"
#include "talvok/canvas/canvas.h"

namespace talvok {

// The mode label's 512 x 256 cells in three planes: which text owns a cell (-1 none), the
// glyph's share of its colour (1 fill, 0 outline) and its opacity.
struct LabelRaster {
  static constexpr kelprun::i32 kWidth = 512;
  static constexpr kelprun::i32 kHeight = 256;
  static constexpr std::size_t kCells = static_cast<std::size_t>(kWidth) * kHeight;

  std::vector<kelprun::i32, AlignedAllocator<kelprun::i32>> layer = decltype(layer)(kCells, -1);
  std::vector<float, AlignedAllocator<float>> shade = decltype(shade)(kCells, 0.0f);
  std::vector<float, AlignedAllocator<float>> coverage = decltype(coverage)(kCells, 0.0f);
};

// A text's fill and outline colours (0 to 255) and outline radius in pixels.
struct LabelStyle {
  float fill[3];
  float outline[3];
  float radius;
};

// Draws the mask at (x, y) with its outline into the cells inside the clip (and the raster);
// a cell the stamp reaches takes its layer, shade and coverage over an earlier stamp's.
void stamp_mask(LabelRaster& raster, const TextMask& mask, kelprun::i32 x, kelprun::i32 y, kelprun::i32 layer,
                const LabelStyle& style, kelprun::i32 clip_width, kelprun::i32 clip_height);

}  // namespace talvok
