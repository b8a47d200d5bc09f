/*
 * Draws the strips that frame the screen: the title bar, the key hints at the bottom and the
 * transient notice above them. All sit at fixed places and blend over the canvas, so the backdrop
 * has to be there first. Where a width decides the layout, a text is first measured with a call
 * whose last argument is false and then drawn with true.
 */
#include <algorithm>
#include <string>

#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/menu_pictures/button_chips.h"
#include "talvok/setup_screen/setup_frame.h"

namespace talvok {
namespace {

constexpr u32 kAccent = 0x48E4FF;

struct Hint {
  const char* key;
  const char* label;
};

}  // namespace

void draw_setup_header(Canvas& canvas) {
  canvas_gradient_rect(canvas, 0, 0, Canvas::kWidth, 25, 0xF8100818, 0xF01A0E24);
  // A streak fading to the right, slanted by a pixel every two rows.
  for (int r = 3; r <= 21; ++r) {
    // The left edge moves from 13 on row 3 to 4 on row 21.
    const int k0 = (21 - r) / 2 + 4;
    for (int x = k0; x <= 359; ++x) {
      // Alpha falls from 150 to 0 over 340 columns. On row 21 column 359 would give -6, which the
      // cast would turn into a large value, hence the clamp.
      const int alpha = std::max(0, 150 + (-150 * (x - k0)) / 340);
      canvas_blend_pixel(canvas, x, r, static_cast<u32>(alpha) << 24 | 0x0E6A86);
    }
  }
  canvas_fill_rect(canvas, 0, 25, Canvas::kWidth, 1, 0xFF000000u | kAccent);
  canvas_fill_rect(canvas, 0, 26, Canvas::kWidth, 2, 0x40000000u | kAccent);
  gdi_text(canvas, 12, 4, "\u25C6", 0xFF000000u | kAccent, 13, true);
  gdi_text(canvas, 28, 4, "TALVOK: QUORRIN 7 \u2014 DISC SETUP", 0xFFFFFFFF, 13, true);
  const std::string tag = "\u521D\u56DE\u8D77\u52D5";
  const int w = text_width(tag);
  text_scaled(canvas, 468 - static_cast<int>(static_cast<float>(w) * 0.7f), 6, tag, 0xFFB8F4FF, 0.7f, true);
}

void draw_setup_footer(Canvas& canvas) {
  canvas_gradient_rect(canvas, 0, 252, Canvas::kWidth, 20, 0xC0100818, 0xF0080410);
  canvas_fill_rect(canvas, 0, 251, Canvas::kWidth, 1, 0xFF000000u | kAccent);
  // Right to left from 468, the last hint first.
  static constexpr Hint kHints[] = {{"\u00D7", "Select"}, {"START", "Launch"}, {"\u25CB", "Exit"}};
  int x = 468;
  for (auto hint = std::rbegin(kHints); hint != std::rend(kHints); ++hint) {
    x -= gdi_text(canvas, 0, 0, hint->label, 0xFFF0F0F0, 11, false);
    gdi_text(canvas, x, 255, hint->label, 0xFFF0F0F0, 11, true);
    const int icon = draw_button_chip(canvas, 0, 0, 13, hint->key, false);
    draw_button_chip(canvas, x - icon - 3, 255, 13, hint->key, true);
    // The icon, its 3 pixel gap to the label and 12 pixels before the next hint.
    x -= icon + 15;
  }
  gdi_text(canvas, 12, 256, "Mouse: click   \u00B7   F11 fullscreen", 0xFFB8D8E8, 10, true);
}

void draw_setup_notice(Canvas& canvas, const std::string& message) {
  if (message.empty()) return;
  // The cap ends the strip at 468, level with the footer's right margin.
  const int w = std::min(gdi_text(canvas, 0, 0, message, 0, 10, false) + 16, 456);
  canvas_fill_rect(canvas, 12, 229, w, 16, 0xC0100818);
  canvas_fill_rect(canvas, 12, 229, 2, 16, 0xFF000000u | kAccent);
  gdi_text(canvas, 20, 231, fit_gdi_text(canvas, message, w - 12, 10), 0xFFE8FAFF, 10, true);
}

}  // namespace talvok
