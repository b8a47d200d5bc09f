#pragma once
#include <string>

#include "talvok/canvas/canvas.h"

namespace talvok {

// Text in the machine's fonts, shaped as the GDI text of the Windows screens: the faces
// "Segoe UI Semibold", "Segoe UI", "Arial" (weight 600) for gdi_text and "Yu Gothic",
// "Meiryo", "MS Gothic" (weight 900) for the Japanese titles, the first that can be created
// per pixel height (sans-serif when none can). Without a rasterizer every call draws nothing
// and measures 0.

// The UTF-8 text's width; when draw is set it is also drawn with its cell's top-left at
// (x, y) in the colour's RGB, at the colour's alpha times the coverage. What lies past 40
// rows below y or 480 columns is cut off.
int gdi_text(Canvas& canvas, int x, int y, const std::string& utf8, u32 colour, int pixel_height, bool draw);

// A title with its origin at (x, y): a dark rim reaching two pixels left of and above the
// ink and one right of and below it, the letters running from white at the ink's top to
// warm gold at its bottom. Cut off past a 480 x 64 raster whose (2, 2) is the origin.
void gdi_text_japanese(Canvas& canvas, int x, int y, const std::u16string& text, int pixel_height);

// The text, or a copy shortened by whole characters and ending in "…", that fits the width
// in gdi_text's measure; empty when not even "…" fits.
std::string fit_gdi_text(Canvas& canvas, const std::string& text, int max_width, int pixel_height);

}  // namespace talvok
