#pragma once
#include <cstddef>
#include <functional>
#include <string_view>

#include "talvok/font/pgf_font.h"

namespace talvok {

// Receives one lit glyph pixel: x, y and its intensity (17 to 255).
using PgfPlot = std::function<void(int x, int y, int intensity)>;

// The host's own copy of jpn0.pgf from the font folder (never the disc), read on the first
// call from any thread and never again; null when it is missing or not a valid PGF.
const PgfFont* host_font();

// Draws UTF-8 text with its line box's top-left at (x, y) and returns its width in pixels
// (the pen rounded up). An empty plot only measures; without a font nothing is drawn and
// the width is 0. Characters the font lacks advance by its ideographic space.
int draw_pgf_text(std::string_view text, int x, int y, const PgfPlot& plot);
int draw_pgf_text(const PgfFont* font, std::string_view text, int x, int y, const PgfPlot& plot);

// The line height in pixels: 16 without a font, else at least 8.
int pgf_text_height();
int pgf_text_height(const PgfFont* font);

// The code point that starts at `at`, moving `at` past it. Continuation bytes are not
// checked; a stray one stands for its low six bits, a cut sequence for what it gathered.
u32 next_utf8(std::string_view text, std::size_t& at);

}  // namespace talvok
