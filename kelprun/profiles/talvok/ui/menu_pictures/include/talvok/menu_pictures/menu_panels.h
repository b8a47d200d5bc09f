#pragma once
#include "talvok/canvas/canvas.h"

namespace talvok {

// The standard host panel: the common window's fill stretched inside the tag frame's
// nine-sliced border; nothing without either picture or below 4 x 4.
void draw_menu_panel(Canvas& canvas, int x, int y, int w, int h);
// The selection bar of a highlighted row, nine-sliced; nothing without its picture.
void draw_highlight_bar(Canvas& canvas, int x, int y, int w, int h);
// A menu panel tinted with the fill's RGB at alpha 0x90 (0xFF142234: no tint) and, when
// highlighted, the selection bar inside it.
void draw_framed_panel(Canvas& canvas, int x, int y, int w, int h, bool highlighted, u32 fill);

}  // namespace talvok
