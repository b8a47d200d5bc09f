/*
 * Draws the backdrop that lobby screens lay their panels over, and the plain menu form of the
 * lobby. The menu form copies the view into a menu page and leaves the list to the shared menu
 * drawer. The card preview uses a narrower panel, then adds the player's card and the help text on
 * the right.
 */
#include "lobby_layout.h"
#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {

void draw_lobby_backdrop(Canvas& canvas, const LobbyScreenView& view) {
  const MenuPicture& background = title_picture("menu_bg_04");
  if (background.loaded()) {
    canvas_draw_picture(canvas, background, 0, 0, Canvas::kWidth, Canvas::kHeight, 0, 0, 255);
  } else {
    canvas_gradient_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, 0xFF1C2A4A, 0xFF0A0C16);
  }
  // The dimming layer covers either background and comes before the title bar, which would be
  // darkened too if the order were swapped.
  canvas_fill_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, 0x70000000);
  draw_title_bar(canvas, view.title, view.subtitle, "");
}

void draw_lobby_menu_screen(Canvas& canvas, const LobbyScreenView& view, bool card_preview) {
  MenuCanvasPage page;
  page.header = view.title;
  page.title = view.subtitle;
  page.background = "menu_bg_04";
  page.figure = card_preview ? "" : "menu_chr04";
  page.row_labels = view.row_labels;
  page.row_values = view.row_values;
  page.selected_row = view.selected_row;
  page.hints = view.hints;
  if (card_preview) {
    page.panel_width = 268;
    page.value_width = 112;
  } else {
    page.subtitle = view.status_line;
    if (!view.help_text.empty()) page.notes = {view.help_text};
    page.status_line = view.status_detail;
    page.panel_width = 296;
    page.value_width = 140;
  }
  draw_menu_canvas_list(canvas, page, false);
  if (!card_preview) return;
  text_scaled(canvas, 284, 38, "Your Fighter Card", 0xFFFFE0A0, 0.7f, true);
  // A copy, because the view is const and the preview clears the host flag.
  FighterCardView card = view.my_card;
  card.host = false;
  draw_fighter_card(canvas, 280, 56, 196, 124, card, false, "");
  // Wrapped for 188 pixels at scale 0.6. Lines are 12 pixels apart, so the third starts at y 212.
  const std::vector<std::string> lines = wrap_text(view.help_text, 188, 0.6f);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text_scaled(canvas, 284, 188 + 12 * static_cast<int>(i), lines[i], 0xFFE8ECF0, 0.6f, true);
  }
}

}  // namespace talvok
