#include "talvok/overlay/overlay_layer.h"

#include <algorithm>
#include <cstring>

namespace talvok {

void DirtyRows::mark(int top, int bottom, int height) {
  first = std::min(first, std::max(top, 0));
  end = std::max(end, std::min(bottom, height));
}

void OverlayLayerState::resize(int new_width, int new_height) {
  width = new_width;
  height = new_height;
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  has_content = false;
  dirty = {height, 0};
}

void OverlayLayerState::clear_dirty_rows() {
  if (!dirty.empty()) {
    const std::size_t row = static_cast<std::size_t>(width);
    std::memset(pixels.data() + row * static_cast<std::size_t>(dirty.first), 0,
                row * static_cast<std::size_t>(dirty.end - dirty.first) * sizeof(u32));
  }
  dirty = {height, 0};
}

OverlayLayerState& overlay_layer() {
  // Process-wide: the one layer the frame end composes and hands on.
  static OverlayLayerState layer;
  return layer;
}

void reset_overlay_layer() { overlay_layer() = OverlayLayerState{}; }

int training_overlay_hit(float x_fraction, float y_fraction) {
  const OverlayLayerState& layer = overlay_layer();
  if (!layer.has_content) return 0;
  const int x = static_cast<int>(x_fraction * static_cast<float>(layer.width));
  const int y = static_cast<int>(y_fraction * static_cast<float>(layer.height));
  if (layer.training_rows_valid) {
    for (int row = 0; row < 7; ++row) {
      if (layer.training_rows[row].contains(x, y)) return 11 + row;
    }
    return 0;
  }
  if (!layer.recorder_panel_shown) return 0;
  for (int button = 0; button < 4; ++button) {
    if (layer.recorder_buttons[button].contains(x, y)) return 1 + button;
  }
  return 0;
}

}  // namespace talvok
