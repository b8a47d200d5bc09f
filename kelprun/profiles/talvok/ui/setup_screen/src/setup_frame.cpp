/*
 * Paints the screen back to front, the backdrop first because it overwrites every pixel, and finds
 * the button under a point.
 */
#include "talvok/setup_screen/setup_frame.h"

namespace talvok {

void draw_setup_screen(Canvas& canvas, const SetupScreenModel& model) {
  draw_setup_backdrop(canvas, model.anim_tick);
  draw_setup_header(canvas);
  setup_status_lines(canvas, model);
  draw_setup_notice(canvas, model.message);
  draw_setup_footer(canvas);
}

bool setup_screen_frame(const SetupScreenModel& model, std::vector<u32>& out) {
  Canvas canvas;
  draw_setup_screen(canvas, model);
  canvas_export(canvas, out);
  return true;
}

int setup_button_at(int x, int y) {
  if (y < 190 || y > 213) return -1;
  for (int b = 0; b < 3; ++b) {
    const int left = 22 + 95 * b;
    // Both edges count: b = 1 spans 117 to 205. draw_button repeats this geometry, so change them
    // together.
    if (x >= left && x <= left + 88) return b;
  }
  return -1;
}

}  // namespace talvok
