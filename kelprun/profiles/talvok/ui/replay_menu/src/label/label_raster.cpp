/*
 * Stamps a text mask and its soft outline into the label's planes. Each cell takes the strongest
 * nearby ink, weighted by distance, as its opacity, and the glyph's part of that as its shade.
 */
#include "label/label_raster.h"

#include <algorithm>
#include <cmath>

namespace talvok {

using kelprun::i32;

void stamp_mask(LabelRaster& raster, const TextMask& mask, i32 x, i32 y, i32 layer, const LabelStyle& style,
                i32 clip_width, i32 clip_height) {
  const i32 reach = static_cast<i32>(std::ceil(style.radius));
  const i32 right = std::min(clip_width, LabelRaster::kWidth);
  const i32 bottom = std::min(clip_height, LabelRaster::kHeight);
  // The outline's weight at each offset of the square the radius spans.
  std::vector<float> weights;
  for (i32 dy = -reach; dy <= reach; ++dy) {
    for (i32 dx = -reach; dx <= reach; ++dx) {
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      // At radius 2 the weight is 1 up to distance 1.5, 0.5 at distance 2 and 0 from 2.5 on.
      weights.push_back(std::clamp(style.radius + 0.5f - d, 0.0f, 1.0f));
    }
  }
  for (i32 j = -reach; j < mask.height + reach; ++j) {
    const i32 cy = y + j;
    if (cy < 0 || cy >= bottom) continue;
    for (i32 i = -reach; i < mask.width + reach; ++i) {
      const i32 cx = x + i;
      if (cx < 0 || cx >= right) continue;
      const float t = mask.at(i, j);
      float r = 0.0f;
      // Walks the weights in the order they were pushed, so both loop pairs must match.
      std::size_t w = 0;
      for (i32 dy = -reach; dy <= reach; ++dy) {
        for (i32 dx = -reach; dx <= reach; ++dx) r = std::max(r, weights[w++] * mask.at(i + dx, j + dy));
      }
      const float m = std::max(t, r);
      // Keeps earlier stamps where this one has no ink, and avoids dividing by zero below.
      if (m <= 0.0f) continue;
      const std::size_t cell = static_cast<std::size_t>(cy) * LabelRaster::kWidth + cx;
      raster.layer[cell] = layer;
      raster.shade[cell] = t / m;
      raster.coverage[cell] = m;
    }
  }
}

}  // namespace talvok
