/*
 * Draws a button prompt as a small chip and reports its width, so that a caller can measure and
 * draw with one function. The glyph first becomes the label of the current prompt style. A label
 * with its own cell in the button sheet is drawn from that cell, and another label becomes text on
 * a round or capsule shape. Without a loaded sheet just the text is drawn.
 */
#include "talvok/menu_pictures/button_chips.h"

#include <map>

#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/input/button_prompts.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

constexpr u32 kChipText = 0xFFF4F4F4;
// The circle's rim in the sheet: the colour of a round text chip.
constexpr int kRimX = 4;
constexpr int kRimY = 45;

const std::map<std::string, GlyphCell>& glyph_cells() {
  static const std::map<std::string, GlyphCell> cells = {
      {"\u25CB", {1, 37, 16, 16}},   {"\u00D7", {1, 55, 16, 16}},  {"\u25A1", {1, 73, 16, 16}},
      {"\u25B3", {1, 127, 16, 16}},  {"L", {1, 273, 25, 12}},       {"R", {1, 291, 24, 12}},
      {"SELECT", {1, 4, 31, 12}},    {"\u2191\u2193", {1, 218, 15, 15}}, {"\u2190\u2192", {1, 236, 15, 15}},
      {"\u2191\u2193\u2190\u2192", {1, 20, 15, 15}},
  };
  return cells;
}

// A result of 0 means that the glyph is no button symbol, and it is then shown as it stands.
std::string shown_label(const std::string& glyph) {
  const u32 button = psp_button_from_symbol(glyph);
  return button != 0 ? button_prompt_label(button).label : glyph;
}

// A filled round button in the rim's colour over the circle cell; the rim pixel is read
// only where the sheet has it.
void draw_round_chip(Canvas& canvas, const MenuPicture& sheet, int x, int y, int size) {
  const GlyphCell circle = glyph_cells().at("\u25CB");
  draw_picture_stretched(canvas, sheet, circle.x, circle.y, circle.w, circle.h, x, y, size, size, 255);
  if (sheet.width <= kRimX || sheet.height <= kRimY) return;
  const u32 rim = sheet.pixels[static_cast<std::size_t>(kRimY) * static_cast<std::size_t>(sheet.width) + kRimX];
  // At size 32 the radius is 10, so the disc spans 21 pixels and stays inside the stretched
  // circle.
  const int r = size * 5 / 16;
  for (int j = -r; j <= r; ++j) {
    for (int i = -r; i <= r; ++i) {
      if (i * i + j * j <= r * r) canvas_blend_pixel(canvas, x + size / 2 + i, y + size / 2 + j, rim | 0xFF000000u);
    }
  }
}

// Builds the capsule from the SELECT cell: its two 4-pixel ends keep their width and the single
// column at 5 is stretched between them. The width must exceed 8 for a middle to remain.
void draw_capsule(Canvas& canvas, const MenuPicture& sheet, int x, int y, int size, int width) {
  const int f = size * 3 / 4;
  const int top = y + (size - f) / 2;
  draw_picture_stretched(canvas, sheet, 1, 4, 4, 12, x, top, 4, f, 255);
  draw_picture_stretched(canvas, sheet, 5, 4, 1, 12, x + 4, top, width - 8, f, 255);
  draw_picture_stretched(canvas, sheet, 28, 4, 4, 12, x + width - 4, top, 4, f, 255);
}

}  // namespace

std::optional<GlyphCell> button_glyph_cell(const std::string& glyph) {
  const auto found = glyph_cells().find(glyph);
  if (found == glyph_cells().end()) return std::nullopt;
  return found->second;
}

// With draw false it returns the same width and leaves the canvas alone.
int draw_button_chip(Canvas& canvas, int x, int y, int size, const std::string& glyph, bool draw) {
  const std::string label = shown_label(glyph);
  menu_pictures();
  const MenuPicture& sheet = menu_picture_set().system_buttons;
  // The cell is looked up by label, not by glyph, so a cross that the style names "H" becomes a
  // text chip.
  const std::optional<GlyphCell> cell = button_glyph_cell(label);
  if (cell && sheet.loaded()) {
    // Low cells take 3/4 of the size and are centred: at size 16, "L" is 12 high and 12 * 25 / 12
    // = 25 wide.
    const int f = cell->h > 14 ? size : size * 3 / 4;
    const int width = f * cell->w / cell->h;
    if (draw) draw_picture_stretched(canvas, sheet, cell->x, cell->y, cell->w, cell->h, x, y + (size - f) / 2, width, f, 255);
    return width;
  }
  const int line = pgf_text_height(canvas_pgf_font());
  const float k = static_cast<float>(size) / static_cast<float>(line) * 0.66f;
  const int l = static_cast<int>(static_cast<float>(text_width(label)) * k + 0.5f);
  // At size 32 a text of 20 is wide (over 18), yet 20 + 8 fits, so the width stays 32; a text of
  // 30 gives 38.
  const bool wide = size / 2 + 2 < l;
  const int width = wide && size < l + 8 ? l + 8 : size;
  if (!draw) return width;
  if (sheet.loaded()) {
    if (wide) {
      draw_capsule(canvas, sheet, x, y, size, width);
    } else {
      draw_round_chip(canvas, sheet, x, y, size);
    }
  }
  text_scaled(canvas, x + (width - l) / 2, y + (size - static_cast<int>(static_cast<float>(line) * k + 0.5f)) / 2,
              label, kChipText, k, false);
  return width;
}

}  // namespace talvok
