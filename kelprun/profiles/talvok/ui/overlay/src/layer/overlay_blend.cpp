#include <algorithm>
#include <cstring>
#include <vector>

#include "layer/overlay_lanes.h"
#include "talvok/overlay/overlay_layer.h"

namespace talvok {
namespace {

using namespace overlay_lanes;

// Each channel of the frame scaled by 255 - alpha (rounded down), the layer's added, capped at
// 255; where the layer's alpha is 0 the frame stays as it is. Red and blue share a lane's two
// halves, green has its own.
[[gnu::always_inline]] inline void blend_lanes(Lanes& frame, const Lanes& layer) {
  const Lanes a = layer >> 24, k = (255 - a) | (255 - a) << 16;
  Lanes rb = frame & 0xFF00FF, g = frame >> 8 & 0xFF;
  mul_halves(rb, k);
  mul_halves(g, k);
  halves_div255(rb);
  halves_div255(g);
  rb += layer & 0xFF00FF;
  g += layer >> 8 & 0xFF;
  rb = (rb | (rb >> 8 & 0x00010001) * 0xFF) & 0x00FF00FF;
  g = (g | (g >> 8) * 0xFF) & 0xFF;
  const Lanes clear = a == 0;  // all ones where the layer leaves the frame
  frame = (frame & clear) | ((rb | g << 8) & ~clear);
}

// Frame columns [from, to) of one row from its layer row: `load(layer, x)` fills the lanes with
// the layer words over frame columns x..x + 7, `at(x)` gives one of them. The layer is mostly
// clear, so blocks of eight clear words are passed over with one test.
template <typename LoadLanes, typename LayerAt>
void blend_row(u32* row, u64 from, u64 to, LoadLanes load, LayerAt at) {
  u64 x = from;
  for (; x + kLanes <= to; x += kLanes) {
    Lanes layer, frame;
    load(layer, x);
    if (all_clear(layer)) continue;
    std::memcpy(&frame, row + x, sizeof frame);
    blend_lanes(frame, layer);
    std::memcpy(row + x, &frame, sizeof frame);
  }
  if (x == to) return;
  Lanes layer{}, frame{};
  for (u64 k = 0; x + k < to; ++k) layer[k] = at(x + k), frame[k] = row[x + k];
  blend_lanes(frame, layer);
  for (u64 k = 0; x + k < to; ++k) row[x + k] = frame[k];
}

}  // namespace

void blend_overlay_layer(const OverlayLayerState& layer, u32* frame, int frame_width, int frame_height) {
  if (!layer.has_content || layer.width <= 0 || layer.dirty.empty() || frame == nullptr) return;
  if (layer.dirty.width != layer.width || layer.dirty.height() != layer.height) return;
  if (frame_width <= 0 || frame_height <= 0) return;
  const u64 h = static_cast<u64>(layer.height), fh = static_cast<u64>(frame_height);
  const u64 y0 = fh * static_cast<u64>(layer.dirty.first) / h;
  const u64 y1 = std::min((h - 1 + fh * static_cast<u64>(layer.dirty.end)) / h, fh);
  const u64 w = static_cast<u64>(layer.width), fw = static_cast<u64>(frame_width);
  // The layer column of each frame column, worked out once a call rather than once a pixel.
  std::vector<u32> columns(fw == w ? 0 : fw);
  for (u64 x = 0; x < columns.size(); ++x) columns[x] = static_cast<u32>(w * x / fw);
  const u32* map = columns.data();
  for (u64 y = y0; y < y1; ++y) {
    const u64 source_row = h * y / fh;
    const u64 left = static_cast<u64>(layer.dirty.left[source_row]);
    const u64 right = static_cast<u64>(layer.dirty.right[source_row]);
    if (left >= right) continue;
    const u32* source = layer.pixels.data() + source_row * w;
    u32* row = frame + y * fw;
    if (fw == w) {
      const auto at = [source](u64 x) { return source[x]; };
      blend_row(row, left, right, [source](Lanes& lanes, u64 x) { std::memcpy(&lanes, source + x, sizeof lanes); },
                at);
    } else {
      // The frame columns whose layer column w * x / fw lies in [left, right).
      const u64 from = (left * fw + w - 1) / w, to = std::min((right * fw + w - 1) / w, fw);
      const auto at = [source, map](u64 x) { return source[map[x]]; };
      blend_row(
          row, from, to,
          [at](Lanes& lanes, u64 x) {
            for (u64 k = 0; k < kLanes; ++k) lanes[k] = at(x + k);
          },
          at);
    }
  }
}

}  // namespace talvok
