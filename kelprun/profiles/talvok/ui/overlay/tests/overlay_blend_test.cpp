// The layer laid over frames of every size the renderers present: nearest neighbour over the
// columns the dirty rows mark only, the three alpha cases.
#include <gtest/gtest.h>

#include <vector>

#include "talvok/overlay/overlay_layer.h"
#include "talvok/overlay/overlay_primitives.h"

namespace talvok {
namespace {

using kelprun::u64;

// A model of the blend, pixel by pixel over the whole frame: the layer word the frame pixel
// lands on, counted only where its row marks its column.
u32 expected_pixel(const OverlayLayerState& layer, u32 frame, int x, int y, int fw, int fh) {
  const u64 row = static_cast<u64>(layer.height) * y / fh, column = static_cast<u64>(layer.width) * x / fw;
  const bool marked = static_cast<int>(column) >= layer.dirty.left[row] && static_cast<int>(column) < layer.dirty.right[row];
  if (!marked) return frame;
  const u32 m = layer.pixels[row * layer.width + column];
  const u32 a = m >> 24;
  if (a == 0) return frame;
  if (a == 255) return m & 0xFFFFFF;
  u32 out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    out |= std::min((frame >> shift & 0xFF) * (255 - a) / 255 + (m >> shift & 0xFF), 255u) << shift;
  }
  return out;
}

TEST(OverlayBlend, LayersOf480And1440LieOverFramesFrom480To3840) {
  for (const int scale : {1, 3}) {
    OverlayLayerState layer;
    layer.resize(480 * scale, 272 * scale);
    const OverlaySurface s = layer.surface();
    overlay_fill_rect(s, 10 * scale, 20 * scale, 100 * scale, 30 * scale, 0x80FF8040);
    overlay_gold_panel(s, 200 * scale, 100 * scale, 60 * scale, 40 * scale, 2, 5, false, 0xD80D1826);
    overlay_fill_rect(s, 300 * scale, 40 * scale, 40 * scale, 20 * scale, 0xFF2040C0);  // rows shared with the first
    // Words no primitive marked: in a marked row right of its columns, and in an unmarked row.
    layer.pixels[static_cast<std::size_t>(25 * scale) * layer.width + 400 * scale] = 0xFFFFFFFF;
    layer.pixels[static_cast<std::size_t>(200 * scale) * layer.width + 20 * scale] = 0xFFFFFFFF;
    layer.has_content = true;
    for (const int frame_scale : {1, 2, 3, 4, 8}) {
      const int fw = 480 * frame_scale, fh = 272 * frame_scale;
      std::vector<u32> frame(static_cast<std::size_t>(fw) * fh);
      for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<u32>(i * 2654435761u) & 0xFFFFFF;
      const std::vector<u32> before = frame;
      blend_overlay_layer(layer, frame.data(), fw, fh);
      int differences = 0;
      for (int y = 0; y < fh; ++y) {
        for (int x = 0; x < fw; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * fw + x;
          if (frame[i] != expected_pixel(layer, before[i], x, y, fw, fh)) ++differences;
        }
      }
      EXPECT_EQ(differences, 0) << "layer " << layer.width << " over frame " << fw;
    }
  }
}

TEST(OverlayBlend, OpaqueReplacesHalfAddsAndRowsOutsideTheDirtyRangeStay) {
  OverlayLayerState layer;
  layer.resize(480, 272);
  layer.has_content = true;
  layer.pixels[100 * 480 + 5] = 0xFF123456;
  layer.pixels[100 * 480 + 6] = 0x80404040;  // alpha 128, colour bytes 64
  layer.pixels[100 * 480 + 8] = 0x00FFFFFF;  // alpha 0 leaves the frame whatever its colour
  layer.pixels[100 * 480 + 9] = 0x01FFFFFF;  // a colour past its alpha is capped at 255
  layer.pixels[200 * 480 + 5] = 0xFF000000;  // outside the dirty rows: never blended
  layer.pixels[100 * 480 + 20] = 0xFF000000;  // in a dirty row right of its columns: never blended
  layer.dirty.mark(5, 100, 10, 101);
  std::vector<u32> frame(480 * 272, 0xFFFFFF);
  blend_overlay_layer(layer, frame.data(), 480, 272);
  EXPECT_EQ(frame[100 * 480 + 5], 0x123456u);
  EXPECT_EQ(frame[100 * 480 + 6], 0xBFBFBFu) << "floor(255 x 127 / 255) + 64 = 191";
  EXPECT_EQ(frame[100 * 480 + 7], 0xFFFFFFu);
  std::vector<u32> again(frame);
  again[100 * 480 + 8] = 0x102030;
  again[100 * 480 + 9] = 0x102030;
  blend_overlay_layer(layer, again.data(), 480, 272);
  EXPECT_EQ(again[100 * 480 + 8], 0x102030u);
  EXPECT_EQ(again[100 * 480 + 9], 0xFFFFFFu);
  EXPECT_EQ(frame[200 * 480 + 5], 0xFFFFFFu);
  EXPECT_EQ(frame[100 * 480 + 20], 0xFFFFFFu);
  layer.has_content = false;
  frame.assign(frame.size(), 0);
  blend_overlay_layer(layer, frame.data(), 480, 272);
  EXPECT_EQ(frame[100 * 480 + 5], 0u) << "a layer without content is not laid";
}

}  // namespace
}  // namespace talvok
