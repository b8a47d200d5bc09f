#include "text/hud_text_state.h"

#include <algorithm>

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

void blend_coverage(u32* pixels, int width, int height, const kelprun::u8* mask, int mask_width, int mask_height,
                    int x, int y, u32 colour) {
  for (int j = std::max(0, -y); j < mask_height && y + j < height; ++j) {
    const kelprun::u8* source = mask + static_cast<std::size_t>(j) * mask_width;
    u32* row = pixels + static_cast<std::size_t>(y + j) * width;
    for (int i = std::max(0, -x); i < mask_width && x + i < width; ++i) {
      const u32 c = source[i];
      if (c == 0) continue;
      u32& d = row[x + i];
      u32 out = (c * 255 + (255 - c) * (d >> 24) + 127) / 255 << 24;
      for (int shift = 0; shift <= 16; shift += 8) {
        out |= ((colour >> shift & 0xFF) * c + (255 - c) * (d >> shift & 0xFF) + 127) / 255 << shift;
      }
      d = out;
    }
  }
}

}  // namespace talvok
