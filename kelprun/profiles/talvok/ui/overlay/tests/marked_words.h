#pragma once
#include "talvok/overlay/overlay_layer.h"

namespace talvok {

// The non-zero words of the layer outside the columns its dirty rows mark: what the blend would
// leave out and the next clear would leave behind.
inline int words_outside_marks(const OverlayLayerState& layer) {
  int outside = 0;
  for (int y = 0; y < layer.height; ++y) {
    const bool row_marked = y >= layer.dirty.first && y < layer.dirty.end && y < layer.dirty.height();
    const int left = row_marked ? layer.dirty.left[y] : layer.width, right = row_marked ? layer.dirty.right[y] : 0;
    for (int x = 0; x < layer.width; ++x) {
      if (x >= left && x < right) continue;
      outside += layer.pixels[static_cast<std::size_t>(y) * layer.width + x] != 0;
    }
  }
  return outside;
}

}  // namespace talvok
