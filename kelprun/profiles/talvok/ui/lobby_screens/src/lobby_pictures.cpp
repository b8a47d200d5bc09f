/*
 * Turns a view or a message into a finished frame. Each entry point lays the caller's pixels on a
 * fresh canvas, draws over them and exports the result to out. Lobby screens are chosen by the
 * view's type number, while the banner and the match-ended notice draw directly.
 */
#include "talvok/lobby_screens/lobby_pictures.h"

#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/menu_pictures/lobby_faces.h"
#include "talvok/menu_pictures/menu_panels.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "lobby_layout.h"

namespace talvok {
bool start_lobby_canvas(Canvas& canvas, const u32* pixels, int width, int height, bool with_faces) {
  // A zero width for "A" counts as having no usable font. The test comes before any other work,
  // and callers return false on it before they export, so out is left untouched.
  if (text_width("A") == 0) return false;
  menu_pictures();
  if (with_faces) load_lobby_faces();
  canvas_from_picture(canvas, pixels, width, height);
  return true;
}

namespace {

void draw_screen_of_type(Canvas& canvas, const LobbyScreenView& view) {
  switch (view.type) {
    case 1: draw_room_list_screen(canvas, view); break;
    case 2: draw_lobby_menu_screen(canvas, view, true); break;
    case 3: draw_room_screen(canvas, view); break;
    case 4: draw_lobby_message_screen(canvas, view); break;
    case 5: draw_ranking_screen(canvas, view); break;
    case 6: draw_live_list_screen(canvas, view); break;
    case 7: draw_live_match_screen(canvas, view); break;
    // Type 0 and any number without a case get the menu without the card preview.
    default: draw_lobby_menu_screen(canvas, view, false); break;
  }
}

}  // namespace

bool lobby_screen(const LobbyScreenView& view, const u32* pixels, int width, int height, std::vector<u32>& out) {
  Canvas canvas;
  if (!start_lobby_canvas(canvas, pixels, width, height, true)) return false;
  draw_screen_of_type(canvas, view);
  // Drawn last so that the keyboard lies over the finished screen.
  if (view.text_entry.active) draw_text_entry(canvas, view.text_entry);
  canvas_export(canvas, out);
  return true;
}

bool draw_banner(const std::string& message, const u32* pixels, int width, int height, std::vector<u32>& out) {
  Canvas canvas;
  if (!start_lobby_canvas(canvas, pixels, width, height, false)) return false;
  const int w = text_width(message);
  // The panel leaves 12 pixels on both sides of the text: a message 100 wide gets a 124 wide panel
  // at x 178, with its text at 190.
  draw_menu_panel(canvas, (480 - (w + 24)) / 2, 34, w + 24, 22);
  text(canvas, 240 - w / 2, 37, message, 0xFFFFE080, true);
  canvas_export(canvas, out);
  return true;
}

bool draw_match_ended(const std::string& message, int seconds_left, const u32* pixels, int width, int height,
                      std::vector<u32>& out) {
  Canvas canvas;
  if (!start_lobby_canvas(canvas, pixels, width, height, false)) return false;
  canvas_fill_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, 0xA8000000);
  draw_result_title_band(canvas, 96, 76, false);
  gdi_text_japanese(canvas, 174, 101, u"MATCH ENDED", 18);
  text_centred(canvas, 240, 126, message, 0xFFFFFFFF, 0.85f, true);
  // A negative count is shown as 0.
  const std::string prompt = "A / Enter: continue  (" + std::to_string(seconds_left < 0 ? 0 : seconds_left) + ")";
  text_centred(canvas, 240, 150, prompt, 0xFFFFE0A0, 0.6f, true);
  canvas_export(canvas, out);
  return true;
}

}  // namespace talvok
