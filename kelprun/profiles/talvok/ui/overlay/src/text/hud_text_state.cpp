#include "text/hud_text_state.h"

#include <algorithm>
#include <cstring>

#include "layer/overlay_lanes.h"
#include "talvok/font/host_text.h"
#include "talvok/overlay/hud_text.h"

namespace talvok {

HudTextState& hud_text_state() {
  // Process-wide: the masks made once serve every later frame.
  static HudTextState state;
  return state;
}

const PgfFont* hud_text_font() {
  const HudTextState& state = hud_text_state();
  return state.font_chosen ? state.font : host_font();
}

void use_hud_text_font(const PgfFont* font) {
  HudTextState& state = hud_text_state();
  state.font = font;
  state.font_chosen = true;
  state.masks.clear();
  state.cap_top = -1;
}

void use_hud_text_rasterizer(std::unique_ptr<TextRasterizer> rasterizer) {
  HudTextState& state = hud_text_state();
  state.rasterizer = std::move(rasterizer);
  state.rasterizer_tried = true;
  state.raster_fonts.clear();
}

void reset_hud_text() { hud_text_state() = HudTextState{}; }

std::size_t hud_text_cached_masks() { return hud_text_state().masks.size(); }

namespace {

using namespace overlay_lanes;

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

}  // namespace

void blend_coverage(u32* pixels, int width, int height, const kelprun::u8* mask, int mask_width, int mask_height,
                    int x, int y, u32 colour) {
  const int from = std::max(0, -x), to = std::min(mask_width, width - x);
  if (from >= to) return;
  for (int j = std::max(0, -y); j < mask_height && y + j < height; ++j) {
    const kelprun::u8* source = mask + static_cast<std::size_t>(j) * mask_width;
    u32* row = pixels + static_cast<std::size_t>(y + j) * width;
    // Blocks of eight bytes, the last one shorter; clear blocks are passed over with one test.
    for (int i = from; i < to; i += static_cast<int>(kLanes)) {
      const int n = std::min(static_cast<int>(kLanes), to - i);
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

}  // namespace talvok
