#pragma once
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// A coverage mask: values 0 to 1, row-major.
struct TextMask {
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
  std::vector<float> coverage;

  float at(kelprun::i32 x, kelprun::i32 y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
    return coverage[static_cast<std::size_t>(y) * width + x];
  }
};

// Each row area-averaged to `width` cells (below 1 taken as 1); the height stays.
TextMask resample_mask_width(const TextMask& mask, kelprun::i32 width);
// Rows and columns exchanged.
TextMask transpose_mask(const TextMask& mask);
// Turned 90 degrees clockwise, so a line read left to right reads downward.
TextMask turn_mask_clockwise(const TextMask& mask);
// Scaled down (never up) to fit the box: when `squeeze` and the height fits, only narrowed;
// else by one factor both ways.
TextMask fit_mask(const TextMask& mask, kelprun::i32 box_width, kelprun::i32 box_height, bool squeeze);

}  // namespace talvok
