#pragma once
#include "kelprun/types.h"
#include "talvok/menu_pages/menu_page.h"

// A host menu page into the window and the menu shots: on the canvas in the look of the game's
// menus when the page has a heading and text can be drawn, else as plain text at the viewport's
// size (nothing without a window).
namespace talvok {

// The page on the canvas over the game's picture (may be null), presented and shot; false when
// the page has no heading or no text can be drawn.
bool draw_menu_canvas_page(const kelprun::u32* pixels, int width, int height, int selected_row, const MenuPage& page);
void menu_text_raster(const kelprun::u32* pixels, int width, int height, int selected_row, const MenuPage& page);

}  // namespace talvok
