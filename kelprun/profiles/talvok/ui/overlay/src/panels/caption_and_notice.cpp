// The two one-line boxes: the model viewer's caption badge and the host's notice.
#include "panels/overlay_units.h"
#include "talvok/overlay/overlay_panels.h"
#include "talvok/overlay/overlay_primitives.h"

namespace talvok {

using namespace overlay_units;

// Draws the caption at the top right with a red dot before it. The exact caption SAVING instead
// shows amber text without the dot, so k and l become 0 and the box shrinks to fit.
void draw_viewer_caption(const OverlaySurface& s, const std::string& caption) {
  const double d = unit_d(s);
  const bool saving = caption == "SAVING";
  const std::string text = saving ? "Saving..." : caption;
  const int t = sized(11, d, 11), p = sized(3, d, 2), k = saving ? 0 : 2 * t / 3, l = saving ? 0 : k + p;
  // The box is f + l + 2 * p wide, which leaves a margin of 2 * p at the right edge, equal to the
  // one above.
  const int f = text_width(s, text, t, true), box_x = s.width - l - f - 4 * p;
  overlay_gold_panel(s, box_x, 2 * p, f + l + 2 * p, 2 * p + t, overlay_border(s.width), 0, false, 0xD80D1826);
  // The dot goes over the panel's fill, so it has to follow it. It needs no mark of its own, lying
  // inside the rectangle the panel marked.
  if (k > 0 && s.pixels != nullptr) {
    const double cx = box_x + p + k / 2.0, cy = 2 * p + (2 * p + t) / 2.0, radius = k / 2.0;
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y) {
      for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if (dx * dx + dy * dy <= radius * radius && x >= 0 && y >= 0 && x < s.width && y < s.height) {
          s.pixels[static_cast<std::size_t>(y) * s.width + x] = 0xFFE02020;
        }
      }
    }
  }
  hud_text_drawn(s, box_x + l + p, 3 * p, text, saving ? 0xFFD080 : 0xFFFFFF, t, true);
}

void draw_notice(const OverlaySurface& s, const std::string& text) {
  const double d = unit_d(s);
  const int t = sized(12, d, 11), r = sized(4, d, 2), w = text_width(s, text, t, true);
  const int box_height = t + 2 * r, box_width = w + 6 * r, text_x = (s.width - w) / 2;
  // The box's bottom edge sits 30/272 of the height above the surface's: at 1080 that is 119
  // pixels, so it ends at 961.
  const int box_y = s.height - s.height * 30 / 272 - box_height;
  overlay_gold_panel(s, text_x - 3 * r, box_y, box_width, box_height, overlay_border(s.width), 0, false, 0xD80D1826);
  hud_text_drawn(s, text_x, box_y + r, text, 0xF1EEE6, t, true);
}

}  // namespace talvok
