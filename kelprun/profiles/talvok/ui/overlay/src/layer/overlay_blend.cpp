/*
 * Checks that the overlay layer can be laid over a frame, then hands its pixels and touched
 * columns to the chosen kernels.
 */
#include <cstddef>
#include <vector>

#include "layer/blend_kernels.h"
#include "talvok/overlay/overlay_layer.h"

namespace talvok {

void blend_layer_with(const OverlayBlendKernels& kernels, const OverlayLayerState& layer, u32* frame, int frame_width,
                      int frame_height) {
  // The layer column of each frame column, worked out once a call rather than once a pixel.
  const std::size_t fw = static_cast<std::size_t>(frame_width), w = static_cast<std::size_t>(layer.width);
  std::vector<u32> columns(fw == w ? 0 : fw);
  // Scaling a layer 4 wide to a frame 8 wide gives 0, 0, 1, 1, 2, 2, 3, 3. At equal widths the map
  // stays empty and the kernel does not read it.
  for (std::size_t x = 0; x < columns.size(); ++x) columns[x] = static_cast<u32>(w * x / fw);
  const OverlayBlendView view{layer.pixels.data(), layer.width,     layer.height, layer.dirty.left.data(),
                              layer.dirty.right.data(), layer.dirty.first, layer.dirty.end, columns.data()};
  kernels.layer(view, frame, frame_width, frame_height);
}

void blend_overlay_layer(const OverlayLayerState& layer, u32* frame, int frame_width, int frame_height) {
  if (!layer.has_content || layer.width <= 0 || layer.dirty.empty() || frame == nullptr) return;
  // The kernels index the dirty arrays by layer row without bounds checks, so their shape must
  // match the layer.
  if (layer.dirty.width != layer.width || layer.dirty.height() != layer.height) return;
  if (frame_width <= 0 || frame_height <= 0) return;
  blend_layer_with(overlay_blend_kernels(), layer, frame, frame_width, frame_height);
}

}  // namespace talvok
