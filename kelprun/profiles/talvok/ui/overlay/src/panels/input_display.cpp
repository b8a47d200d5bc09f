/*
 * Draws the input history as a column of rows, newest at the top: a held-frame count, a direction
 * arrow, then chips for the pressed buttons. The other panels on show decide where the column
 * starts and how many rows it gets. It reads the history that push_input keeps and changes nothing
 * in it.
 */
#include "panels/overlay_units.h"
#include "talvok/overlay/overlay_glyphs.h"
#include "talvok/overlay/overlay_panels.h"
#include "talvok/overlay/overlay_primitives.h"

namespace talvok {
namespace {

using namespace overlay_units;

// The buttons in the order their chips stand.
constexpr kelprun::u32 kChipOrder[] = {0x4000, 0x2000, 0x8000, 0x1000, 0x0100, 0x0200, 0x0008, 0x0001};

}  // namespace

void draw_input_display(const OverlaySurface& s, const InputHistory& history, InputDisplayPlace place) {
  const double d = unit_d(s);
  const int r = sized(12, d, 14), t = sized(7, d, 9), p = sized(2, d, 2), m = sized(4, d, 3);
  const int icon = sized(10, d, 12), w = sized(86, d, 100);
  // The recording panel takes precedence over the nameplates when both are shown.
  const double k = place.recording_panel ? 78 : place.nameplates ? 84 : 58;
  const int y0 = std::max(rnd(d * k), 40);
  // Counts stop at 99, so a column measured for two digits serves every row and the arrows line
  // up.
  const int count_width = text_width(s, "99", t, true);
  const std::size_t limit = place.nameplates && place.frame_data ? 8 : 14;
  const int n = static_cast<int>(std::min(history.entries.size(), limit));
  // Leaves before the panel is drawn, so an empty history shows no empty frame.
  if (n == 0) return;
  overlay_gold_panel(s, m, y0, w, 2 * p + n * r, overlay_border(s.width), 0, false, 0xB0101828);
  for (int row = 0; row < n; ++row) {
    const InputHistoryEntry& entry = history.entries[static_cast<std::size_t>(row)];
    const int ty = y0 + p + row * r;
    const std::string frames = std::to_string(entry.frames);
    const int fw = text_width(s, frames, t, true);
    hud_text_drawn(s, count_width + m + p - fw, ty + (r - t) / 2, frames, row == 0 ? 0xF1F4F8 : 0xA9B4C2, t, true);
    const int arrow_y = ty + (r - icon) / 2;
    draw_direction_arrow(s, count_width + 3 * p + m, arrow_y, icon, entry.direction, 0xF0C040);
    int x = count_width + 3 * p + m + icon;
    for (const kelprun::u32 button : kChipOrder) {
      if ((entry.buttons & button) == 0) continue;
      // A surface without pixels measures the chip, so its width is known before it is drawn.
      const int chip = draw_button_chip(OverlaySurface{nullptr, s.width, s.height, nullptr}, 0, 0, icon, button);
      // The first chip that would pass the panel's inner edge ends the row, dropping the later
      // buttons too.
      if (x + chip > m + w - p) break;
      draw_button_chip(s, x, arrow_y, icon, button);
      x += chip + 1;
    }
  }
}

}  // namespace talvok
