#pragma once
#include "talvok/canvas/canvas.h"

namespace talvok {

// Every picture draw blends the source pixel's colour at alpha * (its alpha) / 255, skips
// source positions outside the picture and destination positions outside the canvas, and
// does nothing for a picture that is not loaded.

// A region copied 1:1 to (dx, dy).
void canvas_draw_picture(Canvas& canvas, const MenuPicture& picture, int sx, int sy, int sw, int sh, int dx,
                         int dy, int alpha);

// A region drawn at another size with an alpha-weighted area average (a box filter).
void canvas_draw_picture_scaled(Canvas& canvas, const MenuPicture& picture, int sx, int sy, int sw, int sh,
                                int dx, int dy, int dw, int dh, int alpha);

// The whole canvas filled from a picture of any size by a box filter, its alpha ignored.
// Nothing for null pixels or a size of 0 or less.
void canvas_from_picture(Canvas& canvas, const u32* pixels, int width, int height);

// A nine-slice: corners of `border` pixels kept, edges and middle stretched (nearest).
void draw_picture_slice(Canvas& canvas, const MenuPicture& picture, int sx, int sy, int sw, int sh, int border,
                        int dx, int dy, int dw, int dh, int alpha);

// A region stretched to the destination by nearest neighbour.
void draw_picture_stretched(Canvas& canvas, const MenuPicture& picture, int sx, int sy, int sw, int sh, int dx,
                            int dy, int dw, int dh, int alpha);

}  // namespace talvok
