#pragma once
#include <string>
#include <vector>

#include "talvok/canvas/canvas.h"
#include "talvok/menu_pages/menu_page.h"

// The host menu pages drawn on the canvas in the look of the game's menus, from the menu
// pictures of the disc (each piece falls back to a plain shape, or nothing, without its picture).
namespace talvok {

// The bar picture's top rows, the Japanese heading in the GDI-shaped title face, the title
// after it and an optional text at the right.
void draw_title_bar(Canvas& canvas, const std::string& japanese, const std::string& title, const std::string& right);
// The bar picture's bottom rows and the hints right-aligned, shrunk (0.8 down to 0.6) to fit.
void draw_hint_bar(Canvas& canvas, const std::vector<HintPair>& hints, const std::string& left);
// The panels picture's button box at alpha 170, the selection bar over it when selected.
void draw_button_box(Canvas& canvas, int x, int y, int w, int h, bool selected);
// The panels picture's dialog panel with a 10-pixel border, or the fill without the picture.
void draw_dialog_panel(Canvas& canvas, int x, int y, int w, int h, u32 fill);
// The page as a centred Yes/No dialog over the dimmed canvas.
void draw_choice_dialog(Canvas& canvas, const MenuCanvasPage& page);
// The page as a list: backdrop, figure, title bar, row panel, notes panel, hint bar.
// `dim_background` draws the backdrop at alpha 225 (over the game's picture).
void draw_menu_canvas_list(Canvas& canvas, const MenuCanvasPage& page, bool dim_background);

// The page over the game's picture (may be null) into `out` (the canvas export). False, with
// nothing drawn, when no text can be drawn at all (neither the system font nor the machine's).
bool render_menu_canvas_page(const MenuCanvasPage& page, const u32* pixels, int width, int height,
                             std::vector<u32>& out);

}  // namespace talvok
