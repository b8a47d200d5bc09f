// The panels framed with the disc's menu pictures: the host page hint and the royale colours.
#include "panels/overlay_units.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/overlay/overlay_panels.h"
#include "talvok/overlay/overlay_pictures.h"

namespace talvok {
namespace {

using namespace overlay_units;

constexpr u32 kHintOutline = 0x081018;
constexpr u32 kInk = 0x102030;

// The button sheet's 16 x 16 icon scaled to 16u.
void draw_icon(const OverlaySurface& s, int x, int y, int u) {
  overlay_blit_picture(s, menu_picture(0), {1, 127, 16, 16}, {x, y, 16 * u, 16 * u});
}

// The white outline is dropped at one unit and drawn from two units up.
void centred(const OverlaySurface& s, int centre, int y, const std::string& text, u32 colour, int size, int u) {
  const int w = text_width(s, text, size, true);
  hud_text_drawn(s, centre - w / 2, y, text, colour, size, true, 0xFFFFFF, u >= 2 ? outline_of(size) : 0);
}

}  // namespace

// The frame's right edge stays at 455u and it grows leftward with the text. The icon starts 5u
// inside and the text 26u inside, which leaves 5u after the text. Returns the width of the text
// alone, not of the frame.
int draw_host_page_hint(const OverlaySurface& s, const std::string& hint) {
  const int u = unit_u(s), size = 10 * u;
  const int c = text_width(s, hint, size, true), w = c + 31 * u;
  overlay_framed_picture(s, menu_picture(2), {140, 30, 230, 64}, {455 * u - w, 216 * u, w, 22 * u}, 2 * u);
  draw_icon(s, 429 * u - c, 219 * u, u);
  hud_text_drawn(s, 455 * u - w + 26 * u, 222 * u, hint, 0xFFFFFF, size, true, kHintOutline, outline_of(size));
  return c;
}

void draw_royale_colour_panel(const OverlaySurface& s, const RoyaleColourState& state) {
  const int u = unit_u(s);
  for (int i = 0; i < 4; ++i) {
    // Rows are 48u apart and 30u high, so 18u stays free between them.
    const int y = 42 * u + 48 * u * i;
    overlay_framed_picture(s, menu_picture(1), {200, 35, 182, 28}, {442 * u, y, 36 * u, 30 * u}, 2 * u);
    const bool edited = i == state.edited_row;
    if (edited) {
      // The highlight extends 3u past the row on every side. An edited_row outside 0 to 3
      // highlights none.
      overlay_nine_slice(s, menu_picture(1), {1, 65, 392, 40}, 11, {442 * u - 3 * u, y - 3 * u, 42 * u, 36 * u},
                         6 * u);
    }
    const std::string count = state.count[i] == 0 ? "?" : std::to_string(state.count[i]);
    // Colours are stored from 0 and shown from 1, so colour 0 of 6 reads "1 / 6". A count of 0
    // reads as "?".
    const std::string value = std::to_string(state.colour[i] + 1) + " / " + count;
    // The 7u label and the 11u value share the 30u height with three equal gaps of 4u, so they
    // start at y + 4u and y + 15u.
    const int centre = 442 * u + 18 * u, gap = (30 * u - 18 * u) / 3;
    centred(s, centre, y + gap, "COLOR", kInk, 7 * u, u);
    centred(s, centre, y + 2 * gap + 7 * u, value, edited ? 0xD83410 : kInk, 11 * u, u);
  }
  const int size = 10 * u, m = text_width(s, "Change Color", size, true);
  // The caption ends at 283u. Its icon starts 19u before it, leaving 3u between them.
  hud_text_drawn(s, 283 * u - m, 257 * u, "Change Color", 0xFFFFFF, size, true, kHintOutline, outline_of(size));
  draw_icon(s, 264 * u - m, 254 * u, u);
}

}  // namespace talvok
