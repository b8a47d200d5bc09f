#pragma once
#include "talvok/overlay/overlay_layer.h"

// The pixel operations every overlay panel is drawn with. Colours are straight 0xAARRGGBB;
// blending operations premultiply as they go, storing ones write their words unchanged. All
// clip to the surface; those that say so mark the rows they may touch, once a call.
namespace talvok {

// Blends one pixel at coverage 0..255; no row marking.
void overlay_blend_pixel(const OverlaySurface& s, int x, int y, u32 colour, int coverage);
void overlay_fill_rect(const OverlaySurface& s, int x, int y, int w, int h, u32 colour);
// Row i in lerp_colour(top, bottom, i / (h - 1)).
void overlay_gradient_rect(const OverlaySurface& s, int x, int y, int w, int h, u32 top, u32 bottom);
// Each byte trunc((b - a) t + a + 0.5), t clamped to 0..1.
u32 lerp_colour(u32 a, u32 b, double t);

// Stores the word unchanged over columns [from, to) of the row, clipped to the surface (a word
// of 0 stores nothing); no row marking.
void overlay_store_span(const OverlaySurface& s, int row, int from, int to, u32 word);
// The opaque gold-framed panel, stored: border n, a corner cut at 45 degrees over c rows on the
// left or right, and the fill inside (0 leaves the pixels as they were).
void overlay_gold_panel(const OverlaySurface& s, int x, int y, int w, int h, int n, int c, bool cut_left, u32 fill);
// The gold panel with the standard border when border_on > 0 (none otherwise), cut on the right.
void overlay_framed_panel(const OverlaySurface& s, int x, int y, int w, int h, int corner, u32 fill, int border_on);
// The standard border of a layer width: max(1, 2 ceil(width / 480) / 3).
int overlay_border(int width);

void overlay_disc(const OverlaySurface& s, float cx, float cy, float r, u32 colour);
void overlay_thick_line(const OverlaySurface& s, float x0, float y0, float x1, float y1, float line_width,
                        u32 colour);
// A bar fading out along its length (to the right when fade_right) past the threshold, with an
// accent colour (0: none) over its first accent rows.
void overlay_fade_bar(const OverlaySurface& s, int x, int y, int w, int h, u32 colour, bool fade_right,
                      float threshold, u32 accent, int accent_rows);

}  // namespace talvok
