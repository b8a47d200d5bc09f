#pragma once
#include "talvok/canvas/canvas.h"
#include "talvok/file_chooser/file_chooser.h"

namespace talvok {

// The row (0 to kChooserRows - 1) or button (0 Open, 1 Cancel) at a point of the 480 x 272
// picture; -1 for none.
int chooser_row_at(int x, int y);
int chooser_button_at(int x, int y);

// The chooser's picture: its title, the folder, a page of entries with the selection, the
// scroll bar, the filter, the message and the Open and Cancel buttons; the row and button
// under the pointer (-1: none) lit.
void draw_file_chooser(Canvas& canvas, const FileChooser& chooser, int hover_row, int hover_button);

}  // namespace talvok
