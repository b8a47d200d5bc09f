/*
 * Holds the one state object that both text paths share, and the setters that swap its font or
 * rasterizer and drop whatever was derived from the old one.
 */
#include "text/hud_text_state.h"

#include <algorithm>

#include "layer/blend_kernels.h"
#include "talvok/font/host_text.h"
#include "talvok/overlay/hud_text.h"

namespace talvok {

HudTextState& hud_text_state() {
  // Process-wide: the masks made once serve every later frame.
  static HudTextState state;
  return state;
}

// The flag, not the pointer, decides: a null font that was chosen stays null and does not fall
// back to the host's.
const PgfFont* hud_text_font() {
  const HudTextState& state = hud_text_state();
  return state.font_chosen ? state.font : host_font();
}

void use_hud_text_font(const PgfFont* font) {
  HudTextState& state = hud_text_state();
  state.font = font;
  state.font_chosen = true;
  state.masks.clear();
  // Forces the capital to be measured again, as text scale and position depend on it.
  state.cap_top = -1;
}

void use_hud_text_rasterizer(std::unique_ptr<TextRasterizer> rasterizer) {
  HudTextState& state = hud_text_state();
  state.rasterizer = std::move(rasterizer);
  // Even a null rasterizer counts as tried, so the system one is not created in its place.
  state.rasterizer_tried = true;
  state.raster_fonts.clear();
}

void reset_hud_text() { hud_text_state() = HudTextState{}; }

std::size_t hud_text_cached_masks() { return hud_text_state().masks.size(); }

void blend_coverage(u32* pixels, int width, int height, const kelprun::u8* mask, int mask_width, int mask_height,
                    int x, int y, u32 colour) {
  overlay_blend_kernels().coverage(pixels, width, height, mask, mask_width, mask_height, x, y, colour);
}

}  // namespace talvok
