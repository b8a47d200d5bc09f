/*
 * Supplies the pieces the page builders share: a canvas page preset with four key hints, a merge
 * that fills a canvas page's blanks from its plain-text page, and small value-to-label helpers.
 */
#include "talvok/menu_pages/menu_page.h"

namespace talvok {

MenuCanvasPage make_menu_canvas_page(const std::string& header, const std::string& background,
                                     const std::string& figure) {
  MenuCanvasPage page;
  page.header = header;
  page.background = background;
  page.figure = figure;
  page.hints = {{"↑↓", "Move"}, {"←→", "Change"}, {"×", "OK"}, {"○", "Back"}};
  return page;
}

MenuCanvasPage complete_canvas_page(const MenuPage& page, int selected_row) {
  MenuCanvasPage out = page.canvas_page;
  if (out.title.empty()) out.title = page.title;
  // Labels and values are taken as a pair: a canvas page with labels of its own keeps its own
  // values too, even an empty list, so the two never come from different pages.
  if (out.row_labels.empty()) {
    out.row_labels = page.row_labels;
    out.row_values = page.row_values;
  }
  if (out.subtitle.empty()) out.subtitle = page.subtitle;
  if (out.notes.empty()) out.notes = page.notes;
  if (out.status_line.empty()) out.status_line = page.status_line;
  out.selected_row = selected_row;
  return out;
}

const char* on_off_text(bool on) { return on ? "On" : "Off"; }

std::string value_or_off_text(int value) { return value == 0 ? "Off" : std::to_string(value); }

const char* texture_filter_label(int filter) {
  if (filter == 1) return "Bilinear";
  return filter == 2 ? "Game setting" : "Nearest";
}

}  // namespace talvok
