#pragma once
// The overlay's two blends (the layer over the frame, a text's coverage into the layer), written
// once over eight-word lanes and compiled twice: for the plain instruction set and with AVX2.
// Both give the same bits. Everything here has internal linkage and calls no library template
// (whose out-of-line copies could be shared across the copies), so the instruction sets never
// meet at link time.
#include <cstring>

#include "layer/blend_kernels.h"
#include "talvok/canvas/pixel_lanes.h"

namespace talvok {
namespace {

using namespace pixel_lanes;

template <typename T>
T least(T a, T b) {
  return b < a ? b : a;
}

template <typename T>
T greatest(T a, T b) {
  return a < b ? b : a;
}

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

// The layer's touched columns over a frame whose size and the layer's were checked.
void blend_layer_columns(const OverlayBlendView& layer, u32* frame, int frame_width, int frame_height) {
  const u64 h = static_cast<u64>(layer.height), fh = static_cast<u64>(frame_height);
  const u64 y0 = fh * static_cast<u64>(layer.first) / h;
  const u64 y1 = least((h - 1 + fh * static_cast<u64>(layer.end)) / h, fh);
  const u64 w = static_cast<u64>(layer.width), fw = static_cast<u64>(frame_width);
  const u32* map = layer.column_map;
  for (u64 y = y0; y < y1; ++y) {
    const u64 source_row = h * y / fh;
    const u64 left = static_cast<u64>(layer.left[source_row]);
    const u64 right = static_cast<u64>(layer.right[source_row]);
    if (left >= right) continue;
    const u32* source = layer.pixels + source_row * w;
    u32* row = frame + y * fw;
    if (fw == w) {
      const auto at = [source](u64 x) { return source[x]; };
      blend_row(row, left, right, [source](Lanes& lanes, u64 x) { std::memcpy(&lanes, source + x, sizeof lanes); },
                at);
    } else {
      // The frame columns whose layer column w * x / fw lies in [left, right).
      const u64 from = (left * fw + w - 1) / w, to = least((right * fw + w - 1) / w, fw);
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

// Eight pixels under eight coverage bytes c, each given in both halves of its lane: each
// channel (col c + (255 - c) d + 127) / 255, the alpha's col 255; red and blue share a lane's
// halves, green and alpha the other word's. Where c is 0 the formula gives the pixel back
// unchanged.
[[gnu::always_inline]] inline void cover_lanes(Lanes& d, const Lanes& both, u32 colour) {
  const Lanes keep = 0x00FF00FF - both;
  Lanes rb = Lanes{} + (colour & 0xFF00FF), ga = Lanes{} + ((colour >> 8 & 0xFF) | 0xFF0000);
  Lanes rb_kept = d & 0xFF00FF, ga_kept = d >> 8 & 0xFF00FF;
  mul_halves(rb, both);
  mul_halves(ga, both);
  mul_halves(rb_kept, keep);
  mul_halves(ga_kept, keep);
  rb += rb_kept + 0x007F007F;
  ga += ga_kept + 0x007F007F;
  halves_div255(rb);
  halves_div255(ga);
  d = rb | ga << 8;
}

// A coverage mask blended at (x, y) in the colour, clipped to the pixels.
void blend_coverage_mask(u32* pixels, int width, int height, const kelprun::u8* mask, int mask_width, int mask_height,
                    int x, int y, u32 colour) {
  const int from = greatest(0, -x), to = least(mask_width, width - x);
  if (from >= to) return;
  for (int j = greatest(0, -y); j < mask_height && y + j < height; ++j) {
    const kelprun::u8* source = mask + static_cast<std::size_t>(j) * mask_width;
    u32* row = pixels + static_cast<std::size_t>(y + j) * width;
    // Blocks of eight bytes, the last one shorter; clear blocks are passed over with one test.
    for (int i = from; i < to; i += static_cast<int>(kLanes)) {
      const int n = least(static_cast<int>(kLanes), to - i);
      Lanes c{}, d{};
      u32* out = row + (x + i);
      if (n == static_cast<int>(kLanes)) {
        if (!load_byte_pairs(c, source + i)) continue;
        std::memcpy(&d, out, sizeof d);
        cover_lanes(d, c, colour);
        std::memcpy(out, &d, sizeof d);
        continue;
      }
      for (int k = 0; k < n; ++k) c[k] = source[i + k] * 0x00010001u, d[k] = out[k];
      cover_lanes(d, c, colour);
      for (int k = 0; k < n; ++k) out[k] = d[k];
    }
  }
}

OverlayBlendKernels kernels_of_this_instruction_set() { return {blend_layer_columns, blend_coverage_mask}; }

}  // namespace
}  // namespace talvok
