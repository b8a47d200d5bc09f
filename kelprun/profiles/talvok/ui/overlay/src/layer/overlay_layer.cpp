/*
 * Keeps the overlay's pixel layer together with the span of columns touched on each row, so that
 * clearing and blending can skip the rest. Drawing has to mark what it writes: unmarked pixels are
 * neither blended nor wiped. The hit test reads the panel rectangles stored in the same shared
 * layer.
 */
#include "talvok/overlay/overlay_layer.h"

#include <algorithm>

namespace talvok {

void DirtyRows::reset(int new_width, int new_height) {
  width = std::max(new_width, 0);
  // An empty row has left at width and right at 0, so the min and max in mark work from the first
  // span on; first and end follow the same pattern.
  left.assign(static_cast<std::size_t>(std::max(new_height, 0)), width);
  right.assign(left.size(), 0);
  first = height();
  end = 0;
}

void DirtyRows::mark(int from, int top, int to, int bottom) {
  from = std::max(from, 0);
  to = std::min(to, width);
  top = std::max(top, 0);
  bottom = std::min(bottom, height());
  if (from >= to || top >= bottom) return;
  for (int row = top; row < bottom; ++row) {
    left[row] = std::min(left[row], from);
    right[row] = std::max(right[row], to);
  }
  first = std::min(first, top);
  end = std::max(end, bottom);
}

void DirtyRows::clear() {
  // Rows outside first..end are still empty, so resetting the bounded ones is enough.
  for (int row = first; row < end; ++row) {
    left[row] = width;
    right[row] = 0;
  }
  first = height();
  end = 0;
}

void OverlayLayerState::resize(int new_width, int new_height) {
  width = new_width;
  height = new_height;
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  has_content = false;
  dirty.reset(width, height);
}

void OverlayLayerState::clear_dirty_rows() {
  for (int row = dirty.first; row < dirty.end; ++row) {
    if (dirty.left[row] >= dirty.right[row]) continue;
    u32* start = pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    std::fill(start + dirty.left[row], start + dirty.right[row], 0u);
  }
  // The spans must go last, since they tell the loop above which pixels to zero.
  dirty.clear();
}

OverlayLayerState& overlay_layer() {
  // Process-wide: the one layer the frame end composes and hands on.
  static OverlayLayerState layer;
  return layer;
}

void reset_overlay_layer() { overlay_layer() = OverlayLayerState{}; }

// Returns 11 to 17 for a training row, 1 to 4 for a recorder button and 0 for a miss. Valid
// training rows take precedence: a miss there does not fall through to the recorder.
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
