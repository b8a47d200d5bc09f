#pragma once
#include <string>
#include <vector>

#include "talvok/live_switches/hint_pair.h"

// A host menu page as data, built afresh for every drawing. Texts are UTF-8 throughout (the
// canvas's and the text service's), so one page serves both drawings without conversions.
namespace talvok {

// The page on the canvas, in the look of the game's menus. An empty field is taken from the
// MenuPage when drawn (see complete_canvas_page); an empty header keeps the page off the canvas.
struct MenuCanvasPage {
  std::string header;      // the game's Japanese heading
  std::string title;
  std::string background;  // menu picture names
  std::string figure;
  bool dialog = false;     // a centred choice dialog, not a list
  std::vector<std::string> row_labels;
  std::vector<std::string> row_values;
  int selected_row = 0;
  std::string subtitle;
  std::vector<std::string> notes;
  std::string status_line;
  std::vector<HintPair> hints;
  std::string hint_line;   // left of the hint bar; never taken from the MenuPage
  int panel_width = 296;
  int value_width = 140;
  bool operator==(const MenuCanvasPage&) const = default;
};

inline constexpr const char* kDefaultKeyHints =
    "W/S: move    A/D: change    Enter: confirm    Esc: back    F1: close";

struct MenuPage {
  std::string title;
  std::vector<std::string> row_labels;
  std::vector<std::string> row_values;  // as many as the labels; empty: a command row
  std::vector<std::string> notes;
  std::string status_line;
  std::string subtitle;
  int visible_rows = 9;  // the text drawing's row height is the picture height over it
  std::string key_hints = kDefaultKeyHints;
  MenuCanvasPage canvas_page;
  bool operator==(const MenuPage&) const = default;
};

// A canvas page with the three looks and the standard hints ↑↓ Move, ←→ Change, × OK, ○ Back.
MenuCanvasPage make_menu_canvas_page(const std::string& header, const std::string& background,
                                     const std::string& figure);

// The page's canvas look with every empty field completed from the MenuPage and the row given
// selected. The values come along with the labels: a builder filling canvas labels fills the
// canvas values too.
MenuCanvasPage complete_canvas_page(const MenuPage& page, int selected_row);

const char* on_off_text(bool on);
// A strength in decimal, "Off" for 0.
std::string value_or_off_text(int value);
// A texture filter as the menus show it: "Nearest", "Bilinear" or "Game setting".
const char* texture_filter_label(int filter);

}  // namespace talvok
