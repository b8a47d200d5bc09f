#include "layer/blend_kernels.h"
#include "talvok/overlay/overlay_layer.h"

namespace talvok {

void blend_overlay_layer(const OverlayLayerState& layer, u32* frame, int frame_width, int frame_height) {
  if (!layer.has_content || layer.width <= 0 || layer.dirty.empty() || frame == nullptr) return;
  if (layer.dirty.width != layer.width || layer.dirty.height() != layer.height) return;
  if (frame_width <= 0 || frame_height <= 0) return;
  overlay_blend_kernels().layer(layer, frame, frame_width, frame_height);
}

}  // namespace talvok
