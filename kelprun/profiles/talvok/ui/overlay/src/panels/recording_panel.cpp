/*
 * Draws the recorder's status line with four buttons beneath it and hands the button rectangles
 * back to the caller for hit testing. Labels are measured first, since their widths set both the
 * panel and the rectangles. The button centres are printed once, guarded by a flag the caller
 * keeps.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "panels/overlay_units.h"
#include "talvok/overlay/overlay_panels.h"
#include "talvok/overlay/overlay_primitives.h"

namespace talvok {
namespace {

using namespace overlay_units;

struct StatusLine {
  std::string text;
  u32 colour;
};

StatusLine status_line(const RecorderStatus& r) {
  switch (r.state) {
    case 1:
      return {"RECORDING  " + std::to_string(r.count) + " frames", 0xFF5060};
    case 2: {
      // A target other than 1 or 2 reads as the battle; button_active then lights neither play
      // button.
      const char* target = r.target == 1 ? "dummy" : r.target == 2 ? "self" : "battle";
      return {std::string("PLAYING > ") + target + (r.loop ? " (loop)  " : "  ") + std::to_string(r.count) + " / " +
                  std::to_string(r.total),
              0x50E080};
    }
    case 3:
      return {"REPLAY waits for the battle", 0xE8C020};
    default:
      return {"IDLE", 0xB8C0C8};
  }
}

bool button_active(const RecorderStatus& r, int button) {
  switch (button) {
    case 0: return r.state == 1;
    case 1: return r.state == 2 && r.target == 1;
    case 2: return r.state == 2 && r.target == 2;
    // Stop has no lit state.
    default: return false;
  }
}

// The button stored row by row: its fill, a light edge n wide at the top and left and a dark
// one at the bottom and right, the dark edge over the light where they meet.
void store_button(const OverlaySurface& s, const OverlayHitRect& b, int n, bool active) {
  s.mark(b.x, b.y, b.x + b.width, b.y + b.height);
  constexpr u32 kDark = 0xFF0A121C, kLight = 0xFF3E5C7A;
  const u32 fill = active ? 0xFF7A2030 : 0xFF142234;
  // The right edge is reserved first and the light edge is cut to what remains, so the spans never
  // cross on a narrow button. With width 40 and n = 2, a middle row is 2 light, 36 fill and 2
  // dark.
  const int dark_from = b.x + std::max(b.width - n, 0), light_to = std::min(b.x + n, dark_from);
  // Rows are clipped to the layer's height here; the spans are passed on with their full width.
  for (int row = std::max(b.y, 0); row < std::min(b.y + b.height, s.height); ++row) {
    const int j = row - b.y;
    if (j >= b.height - n) {
      overlay_store_span(s, row, b.x, b.x + b.width, kDark);
      continue;
    }
    overlay_store_span(s, row, b.x, j < n ? dark_from : light_to, kLight);
    if (j >= n) overlay_store_span(s, row, light_to, dark_from, fill);
    overlay_store_span(s, row, dark_from, b.x + b.width, kDark);
  }
}

void log_button_centres(const OverlaySurface& s, const std::array<OverlayHitRect, 4>& buttons, bool& told) {
  if (told) return;
  told = true;
  std::string line = "[overlay] recording panel shown; button centres (Record, Play > Dummy, Play > Self, Stop):";
  for (const OverlayHitRect& b : buttons) {
    char centre[48];
    // Centres are given as fractions of the layer, so they hold for any output size with the same
    // layout.
    std::snprintf(centre, sizeof centre, " %g,%g", static_cast<double>(b.x + b.width / 2) / s.width,
                  static_cast<double>(b.y + b.height / 2) / s.height);
    line += centre;
  }
  std::printf("%s\n", line.c_str());
}

}  // namespace

void draw_recording_panel(const OverlaySurface& s, const RecorderStatus& status,
                          std::array<OverlayHitRect, 4>& buttons, bool& centres_told) {
  const double d = unit_d(s);
  const int t = sized(7, d, 10), p = sized(2, d, 2), l = t + sized(2.5, d, 3), m = sized(6, d, 4);
  const int y0 = sized(54, d, 40), n = overlay_border(s.width);
  // The first label changes while recording, and with it the widths and places of all the buttons.
  // The rectangles therefore belong to the latest draw.
  const std::string labels[4] = {status.state == 1 ? "Stop rec" : "Record", "Play > Dummy", "Play > Self", "Stop"};
  int widths[4], buttons_width = p;
  for (int i = 0; i < 4; ++i) {
    // The label gets about one and a half p on each side.
    widths[i] = 3 * p + text_width(s, labels[i], t, true);
    buttons_width += widths[i] + p;
  }
  const StatusLine line = status_line(status);
  const int status_width = text_width(s, line.text, t, true);
  // The panel is as wide as the longer of the button row and the status line, so a long status
  // widens it without moving the buttons.
  overlay_gold_panel(s, m, y0, 2 * n + std::max(buttons_width, 3 * p + status_width), 2 * l + 2 * n + 3 * p, n, 0,
                     false, 0xD80D1826);
  hud_text_drawn(s, n + m + p, n + y0 + p, line.text, line.colour, t, true);
  // The buttons start one text line below the status. At width 480, l is 13 and p is 2, so they
  // are 15 high, with p left above the lower border.
  const int by = n + l + y0 + p, bh = l + p;
  int x = n + m + p;
  for (int i = 0; i < 4; ++i) {
    buttons[i] = {x, by, widths[i], bh};
    // Without pixels the fill is skipped, but the rectangles are still set and the centres still
    // logged.
    if (s.pixels != nullptr) store_button(s, buttons[i], n, button_active(status, i));
    hud_text_drawn(s, x + p / 2 + p, by + p / 2 + 1, labels[i], 0xF0F4F8, t, true);
    x += widths[i] + p;
  }
  log_button_centres(s, buttons, centres_told);
}

}  // namespace talvok
