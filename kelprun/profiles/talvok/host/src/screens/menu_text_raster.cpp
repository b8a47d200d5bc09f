/*
 * Shows a menu page over the game picture, first as a canvas page and, when that is refused or
 * fails, as a text picture. The canvas page has a fixed size and is written as a shot even without
 * a window. The text picture takes its size from the viewport, so it is drawn only while the
 * window is open.
 */
#include "talvok/host/menu_text_raster.h"

#include <vector>

#include "talvok/host/host_present.h"
#include "talvok/host/host_shots.h"
#include "talvok/host/host_state.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pages/menu_text_picture.h"

namespace talvok {
namespace {

// Every canvas page is drawn into this one picture, kept for the process (main thread only).
std::vector<kelprun::u32>& menu_canvas_picture() {
  static std::vector<kelprun::u32> picture;
  return picture;
}

}  // namespace

bool draw_menu_canvas_page(const kelprun::u32* pixels, int width, int height, int selected_row, const MenuPage& page) {
  // A page without a header has no canvas form; false sends the caller on to the text picture.
  if (page.canvas_page.header.empty()) return false;
  std::vector<kelprun::u32>& picture = menu_canvas_picture();
  if (!render_menu_canvas_page(complete_canvas_page(page, selected_row), pixels, width, height, picture)) return false;
  if (host_state().window_open) present_overlay_picture(picture.data(), Canvas::kWidth, Canvas::kHeight);
  write_menu_shot(picture.data(), Canvas::kWidth, Canvas::kHeight);
  return true;
}

void menu_text_raster(const kelprun::u32* pixels, int width, int height, int selected_row, const MenuPage& page) {
  if (draw_menu_canvas_page(pixels, width, height, selected_row, page)) return;
  const HostState& state = host_state();
  if (!state.window_open) return;
  const int w = state.viewport.right - state.viewport.left;
  const int h = state.viewport.bottom - state.viewport.top;
  std::vector<kelprun::u32> picture;
  draw_menu_text_picture(page, pixels, width, height, selected_row, w, h, picture);
  // An empty picture has no pixels behind its pointer, so it must not reach the presenting call.
  if (picture.empty()) return;
  present_overlay_picture(picture.data(), w, h);
  write_menu_shot(picture.data(), w, h);
}

}  // namespace talvok
