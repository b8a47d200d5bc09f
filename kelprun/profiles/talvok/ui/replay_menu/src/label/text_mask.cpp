/*
 * Resizes and turns coverage masks by building new ones, leaving the input as it was. The one
 * resampler works along rows, and fit_mask reaches the height by transposing, resampling and
 * transposing back.
 */
#include "label/text_mask.h"

#include <algorithm>

namespace talvok {

using kelprun::i32;

TextMask resample_mask_width(const TextMask& mask, i32 width) {
  width = std::max(width, 1);
  TextMask out{width, mask.height, std::vector<float>(static_cast<std::size_t>(width) * mask.height, 0.0f)};
  // `step` is the number of source columns per output column. From 3 columns to 2 it is 1.5, so
  // output 0 takes all of column 0 and half of column 1, and dividing by 1.5 keeps values within 0
  // to 1.
  const double step = static_cast<double>(mask.width) / width;
  for (i32 j = 0; j < width; ++j) {
    const double start = j * step;
    const double end = start + step;
    const i32 first = static_cast<i32>(start);
    for (i32 y = 0; y < mask.height; ++y) {
      double sum = 0.0;
      for (i32 k = first; k < end && k < mask.width; ++k) {
        const double overlap = std::min<double>(k + 1, end) - std::max<double>(k, start);
        if (overlap > 0.0) sum += mask.at(k, y) * overlap;
      }
      out.coverage[static_cast<std::size_t>(y) * width + j] = static_cast<float>(sum / step);
    }
  }
  return out;
}

TextMask transpose_mask(const TextMask& mask) {
  TextMask out{mask.height, mask.width, std::vector<float>(mask.coverage.size())};
  for (i32 y = 0; y < out.height; ++y) {
    for (i32 x = 0; x < out.width; ++x) out.coverage[static_cast<std::size_t>(y) * out.width + x] = mask.at(y, x);
  }
  return out;
}

TextMask turn_mask_clockwise(const TextMask& mask) {
  TextMask out{mask.height, mask.width, std::vector<float>(mask.coverage.size())};
  for (i32 y = 0; y < out.height; ++y) {
    for (i32 x = 0; x < out.width; ++x) {
      // The source's bottom row becomes the left column, and its left column becomes the top row.
      out.coverage[static_cast<std::size_t>(y) * out.width + x] = mask.at(y, mask.height - 1 - x);
    }
  }
  return out;
}

TextMask fit_mask(const TextMask& mask, i32 box_width, i32 box_height, bool squeeze) {
  if (mask.width <= box_width && mask.height <= box_height) return mask;
  if (squeeze && mask.height <= box_height) return resample_mask_width(mask, box_width);
  // A 52 x 200 mask in a 26 x 226 box gets k = 0.5 and ends as 26 x 100.
  const float k = std::min(static_cast<float>(box_height) / mask.height, static_cast<float>(box_width) / mask.width);
  const TextMask narrowed = resample_mask_width(mask, std::max(1, static_cast<i32>(k * mask.width)));
  const TextMask lowered = resample_mask_width(transpose_mask(narrowed), std::max(1, static_cast<i32>(k * mask.height)));
  return transpose_mask(lowered);
}

}  // namespace talvok
