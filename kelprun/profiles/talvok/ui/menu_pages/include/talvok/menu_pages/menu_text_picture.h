#pragma once
#include <vector>

#include "talvok/canvas/canvas.h"
#include "talvok/menu_pages/menu_page.h"

namespace talvok {

// The page as plain text over the game's picture, at the viewport's own size (w x h): the
// picture stretched over it (an area average when it shrinks, nearest otherwise; black without
// one), the panel darkened with the selected row's band tinted, then the title, subtitle, rows,
// notes, key hints and status line in the machine's fonts ("Segoe UI"). Rows are not clipped.
// `out` gets w x h pixels 0xFFRRGGBB; empty for a size below 1.
void draw_menu_text_picture(const MenuPage& page, const u32* pixels, int width, int height, int selected_row,
                            int w, int h, std::vector<u32>& out);

}  // namespace talvok
