#pragma once
#include "talvok/overlay/overlay_layer.h"

namespace talvok {

// A numpad direction (1..9; 5 draws nothing) as an arrow in a cell of `size` at (x, y), its
// pixels stored opaque in the colour.
void draw_direction_arrow(const OverlaySurface& s, int x, int y, int size, int direction, u32 colour);
// A PSP button's chip of height `size` with its prompt label; returns its width (no pixels:
// measure only).
int draw_button_chip(const OverlaySurface& s, int x, int y, int size, u32 button);

}  // namespace talvok
