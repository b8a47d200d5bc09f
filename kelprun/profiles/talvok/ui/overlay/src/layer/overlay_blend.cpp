#include <algorithm>
#include <vector>

#include "talvok/overlay/overlay_layer.h"

namespace talvok {
namespace {

using kelprun::u64;

// floor(x / 255) in each 16-bit lane of x (every lane at most 255 x 255).
constexpr u32 lanes_div255(u32 x) { return (x + (x >> 8 & 0x00FF00FF) + 0x00010001) >> 8 & 0x00FF00FF; }

// Red and blue in the lanes of one word, green in another: each channel of the frame scaled by
// 255 - alpha (rounded down), the layer's added, capped at 255.
u32 blend_word(u32 frame, u32 layer) {
  const u32 a = layer >> 24;
  if (a == 0) return frame;
  if (a == 255) return layer & 0xFFFFFF;
  const u32 k = 255 - a;
  u32 rb = lanes_div255((frame & 0xFF00FF) * k) + (layer & 0xFF00FF);
  u32 g = lanes_div255((frame >> 8 & 0xFF) * k) + (layer >> 8 & 0xFF);
  if (rb & 0x01000100) rb = (rb & 0x01000000 ? 0xFF0000 : rb & 0xFF0000) | (rb & 0x100 ? 0xFF : rb & 0xFF);
  if (g > 255) g = 255;
  return rb | g << 8;
}

}  // namespace

void blend_overlay_layer(const OverlayLayerState& layer, u32* frame, int frame_width, int frame_height) {
  if (!layer.has_content || layer.width <= 0 || layer.dirty.empty() || frame == nullptr) return;
  if (frame_width <= 0 || frame_height <= 0) return;
  const u64 h = static_cast<u64>(layer.height), fh = static_cast<u64>(frame_height);
  const u64 y0 = fh * static_cast<u64>(layer.dirty.first) / h;
  const u64 y1 = std::min((h - 1 + fh * static_cast<u64>(layer.dirty.end)) / h, fh);
  const u64 w = static_cast<u64>(layer.width), fw = static_cast<u64>(frame_width);
  // The layer column of each frame column, worked out once a call rather than once a pixel.
  std::vector<u32> columns(fw);
  for (u64 x = 0; x < fw; ++x) columns[x] = static_cast<u32>(w * x / fw);
  const u32* map = columns.data();
  for (u64 y = y0; y < y1; ++y) {
    const u32* source = layer.pixels.data() + h * y / fh * w;
    u32* row = frame + y * fw;
    if (fw == w) {
      for (u64 x = 0; x < fw; ++x) {
        if (source[x] != 0) row[x] = blend_word(row[x], source[x]);
      }
      continue;
    }
    for (u64 x = 0; x < fw; ++x) {
      const u32 m = source[map[x]];
      if (m != 0) row[x] = blend_word(row[x], m);
    }
  }
}

}  // namespace talvok
