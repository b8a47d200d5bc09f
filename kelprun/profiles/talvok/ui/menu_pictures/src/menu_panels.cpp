/*
 * Draws panels and highlight bars from pieces of the menu sheets, loading these on first use. A
 * framed panel is layered: window, frame, optional tint, then highlight, each over the one before.
 */
#include "talvok/menu_pictures/menu_panels.h"

#include <algorithm>

#include "talvok/canvas/canvas_pictures.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

constexpr u32 kNoTint = 0xFF142234;

}  // namespace

void draw_menu_panel(Canvas& canvas, int x, int y, int w, int h) {
  menu_pictures();
  const MenuPictureSet& set = menu_picture_set();
  if (!set.tag_frame.loaded() || !set.common_window.loaded() || w < 4 || h < 4) return;
  draw_picture_stretched(canvas, set.common_window, 140, 30, 230, 64, x + 2, y + 2, w - 4, h - 4, 255);
  // The inner minimum keeps the border within half of a small panel: 10 by 40 gives 5 instead of
  // 7.
  draw_picture_slice(canvas, set.tag_frame, 106, 1, 279, 32, std::min({7, w / 2, h / 2}), x, y, w, h, 255);
}

void draw_highlight_bar(Canvas& canvas, int x, int y, int w, int h) {
  menu_pictures();
  const MenuPicture& bar = menu_picture_set().selection_bar;
  if (!bar.loaded()) return;
  draw_picture_slice(canvas, bar, 288, 187, 180, 14, std::min(h / 2, 6), x, y, w, h, 255);
}

void draw_framed_panel(Canvas& canvas, int x, int y, int w, int h, bool highlighted, u32 fill) {
  if (w < 4 || h < 4) return;
  draw_menu_panel(canvas, x, y, w, h);
  // The tint's own alpha is replaced, so 0xFF304050 is laid on as 0x90304050 and the window shows
  // through; kNoTint skips this step.
  if (fill != kNoTint) canvas_fill_rect(canvas, x + 2, y + 2, w - 4, h - 4, (fill & 0xFFFFFF) | 0x90000000u);
  if (highlighted) draw_highlight_bar(canvas, x + 1, y + 1, w - 2, h - 2);
}

}  // namespace talvok
