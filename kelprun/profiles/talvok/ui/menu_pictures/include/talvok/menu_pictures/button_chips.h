#pragma once
#include <optional>
#include <string>

#include "talvok/canvas/canvas.h"

namespace talvok {

// A glyph's cell in the button sheet.
struct GlyphCell {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const GlyphCell&) const = default;
};

// The cell of "○", "×", "□", "△", "L", "R", "SELECT", "↑↓", "←→" or "↑↓←→"; none for others.
std::optional<GlyphCell> button_glyph_cell(const std::string& glyph);

// A button chip of `size` at (x, y); returns its width whether or not it draws. The eight PSP
// button names become the label of the button-icons setting; a text with a cell in the
// button sheet is that cell, any other a text chip (a round button for one letter, a capsule
// for a word, drawn from the sheet when it is loaded; the text alone without it).
int draw_button_chip(Canvas& canvas, int x, int y, int size, const std::string& glyph, bool draw);

}  // namespace talvok
