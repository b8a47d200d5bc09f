#pragma once
#include <string>
#include <vector>

#include "talvok/canvas/canvas.h"
#include "talvok/font/host_text.h"

namespace talvok {

// Text on the canvas in the handheld's system font (the host's jpn0.pgf). Without that font
// every width is 0 and the line height 16, as the font service reports; the drawing calls
// then draw the same text in the machine's fonts instead (see canvas_text_state.h), so a
// label is never blank.

// The glyph-pixel callbacks of the font service. text_plot blends the text colour's RGB at
// the coverage (the colour's own alpha is not used); text_shadow_plot blends 0x081018 at
// coverage * 3 / 4; text_scaled_plot raises a mask cell of a w x h float mask to
// coverage / 255 where that is larger, ignoring positions outside it.
PgfPlot text_plot(Canvas& canvas, u32 colour);
PgfPlot text_shadow_plot(Canvas& canvas);
PgfPlot text_scaled_plot(int width, int height, std::vector<float>& mask);

// Draws with the line box's top-left at (x, y), first the shadow one pixel right and down
// when asked; returns the width.
int text(Canvas& canvas, int x, int y, const std::string& s, u32 colour, bool shadow);
// Draws scaled by an area filter of the rendered mask, honouring the colour's alpha; returns
// (int)(width * scale + 0.5).
int text_scaled(Canvas& canvas, int x, int y, const std::string& s, u32 colour, float scale, bool shadow);
// `text` centred on x (half the width, truncated, to the left).
int text_centered(Canvas& canvas, int x, int y, const std::string& s, u32 colour, bool shadow);
// The width at scale 1, measured without drawing.
int text_width(const std::string& s);

// The text, or a copy shortened by whole characters and ending in "…", that fits the
// width (times 0.8 when scaled); empty when not even "…" fits.
std::string fit_text(const std::string& s, int max_width, bool scaled);

// Scaled text with a one-pixel white outline: four white copies around, the colour on top.
void draw_outlined_text(Canvas& canvas, int x, int y, const std::string& s, u32 colour, float scale);

// Greedy word wrap at runs of spaces, tabs and line feeds; a word wider than the width
// stays whole on its own line. No lines for an empty or blank text.
std::vector<std::string> wrap_text(const std::string& s, int max_width, float scale);
// wrap_text, then each line still too wide is cut between UTF-8 characters.
std::vector<std::string> wrap_text_breaking_words(const std::string& s, int max_width, float scale);

// UTF-8 to UTF-16 units; empty for invalid UTF-8 (overlong forms, surrogates, cut or stray
// sequences, code points past U+10FFFF).
std::u16string utf8_to_wide(const std::string& s);

}  // namespace talvok
