/*
 * Draws the frame pieces the canvas menus share (title bar, hint bar, button boxes, panels) and
 * the choice dialog, and renders a whole page into a pixel buffer. render_menu_canvas_page copies
 * the game's picture onto a canvas, draws either the dialog or the list page over it and exports
 * the result. The pieces call menu_pictures() before they read the shared picture set, and test
 * each picture with loaded(), so a page still draws without its artwork.
 */
#include <cmath>

#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/button_chips.h"
#include "talvok/menu_pictures/menu_panels.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

constexpr int kChipSize = 16;
constexpr int kBottomBarY = 240;

// Rounds correctly for values from 0 up, such as the scaled text widths used here; the cast cuts
// toward zero.
int rounded(float v) { return static_cast<int>(v + 0.5f); }

int line_height() { return pgf_text_height(canvas_pgf_font()); }

// The width the pairs take at scale s, the gap after each included.
int hints_width(Canvas& canvas, const std::vector<HintPair>& hints, float s, int gap) {
  int total = 0;
  for (const HintPair& hint : hints) {
    // The chip call with false as its last argument is used for its width alone; draw_hint_bar
    // passes true when it places the chip.
    if (!hint.glyph.empty()) total += draw_button_chip(canvas, 0, 0, kChipSize, hint.glyph, false) + 3;
    total += rounded(static_cast<float>(text_width(hint.label)) * s) + gap;
  }
  return total;
}

}  // namespace

void draw_title_bar(Canvas& canvas, const std::string& japanese, const std::string& title, const std::string& right) {
  menu_pictures();
  const MenuPicture& bar = menu_picture_set().banner_strip;
  if (bar.loaded()) canvas_draw_picture(canvas, bar, 0, 0, Canvas::kWidth, 32, 0, 0, 255);
  const std::u16string heading = utf8_to_wide(japanese);
  gdi_text_japanese(canvas, 6, 1, heading, 20);
  // The heading takes 20 pixels a character, counted in the wide string because UTF-8 uses several
  // bytes for each kana. Six characters put the title at x 136, with 336 pixels left up to 472.
  const int a = static_cast<int>(heading.size()) * 20 + 16;
  text(canvas, a, 3, fit_text(title, 472 - a, false), 0xFFF4ECD0, true);
  if (!right.empty()) text(canvas, 472 - text_width(right), 28, right, 0xFFF4F4F4, true);
}

void draw_hint_bar(Canvas& canvas, const std::vector<HintPair>& hints, const std::string& left) {
  menu_pictures();
  const MenuPicture& bar = menu_picture_set().banner_strip;
  if (bar.loaded()) canvas_draw_picture(canvas, bar, 0, 32, Canvas::kWidth, 32, 0, kBottomBarY, 255);
  // Held as a negative number: the room the left text takes from the hints. A text 100 wide gives
  // -(80 + 14) = -94, leaving 362 of the 456 pixels.
  const int a = left.empty() ? 0 : -(rounded(static_cast<float>(text_width(left)) * 0.8f) + 14);
  float s = 0.8f;
  int gap = 12;
  for (;;) {
    gap = s > 0.7f ? 12 : 9;
    const int total = hints_width(canvas, hints, s, gap);
    // The gap after the last pair is not counted, as nothing follows it. The text shrinks in steps
    // of 0.05 down to 0.6, and that size is taken even if the hints are still too wide. The small
    // tolerance is there because repeated float subtraction may not land exactly on 0.6.
    if (a + 456 >= total - (hints.empty() ? 0 : gap) || s <= 0.6f + 1e-4f) break;
    s -= 0.05f;
  }
  const int lh = line_height();
  int e = 468;
  // Placed from the right: e is the right edge of the next pair, so walking the list backwards
  // keeps the reading order from left to right.
  for (auto it = hints.rbegin(); it != hints.rend(); ++it) {
    const int label_width = rounded(static_cast<float>(text_width(it->label)) * s);
    text_scaled(canvas, e - label_width, 262 - rounded(static_cast<float>(lh) * s) / 2, it->label, 0xFFF0F0F0, s, true);
    if (!it->glyph.empty()) {
      // The chip's width is needed first, because its left edge depends on it.
      e -= label_width + draw_button_chip(canvas, 0, 0, kChipSize, it->glyph, false) + 3;
      draw_button_chip(canvas, e, 253, kChipSize, it->glyph, true);
    } else {
      e -= label_width;
    }
    e -= gap;
  }
  if (!left.empty()) {
    text_scaled(canvas, 12, 262 - static_cast<int>(static_cast<float>(lh) * 0.8f) / 2, left, 0xFFD8D0B0, 0.8f, true);
  }
}

void draw_button_box(Canvas& canvas, int x, int y, int w, int h, bool selected) {
  menu_pictures();
  const MenuPicture& panels = menu_picture_set().panels;
  if (panels.loaded()) draw_picture_slice(canvas, panels, 16, 52, 156, 124, 0, x, y, w, h, 170);
  // Outside the picture test, so the selected row is marked even without the panel artwork.
  if (selected) draw_highlight_bar(canvas, x, y, w, h);
}

void draw_dialog_panel(Canvas& canvas, int x, int y, int w, int h, u32 fill) {
  menu_pictures();
  const MenuPicture& panels = menu_picture_set().panels;
  if (panels.loaded()) {
    // The fill colour is for the fallback below and plays no part when the picture is there.
    draw_picture_slice(canvas, panels, 2, 2, 184, 194, 10, x, y, w, h, 255);
  } else {
    canvas_fill_rect(canvas, x, y, w, h, fill);
  }
}

void draw_choice_dialog(Canvas& canvas, const MenuCanvasPage& page) {
  canvas_fill_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, 0xA0000000u);
  draw_dialog_panel(canvas, 80, 74, 320, 112, 0xF0D8D8A0u);
  const MenuPicture& icon = menu_picture_set().butterfly;
  if (icon.loaded()) canvas_draw_picture(canvas, icon, 0, 0, 64, 64, 350, 48, 255);
  text(canvas, 240 - text_width(page.header) / 2, 81, page.header, 0xFF103048, true);
  // Cut at the unscaled width: 370 drawn at 0.8 is 296 pixels, which fits the panel's 320.
  const std::string title = fit_text(page.title, 370, false);
  text_scaled(canvas, 240 - rounded(static_cast<float>(text_width(title)) * 0.8f) / 2, 112, title, 0xFF202830, 0.8f,
              false);
  for (std::size_t j = 0; j < page.row_labels.size(); ++j) {
    const int x = 130 + 120 * static_cast<int>(j);
    // Buttons start at x 130 and 250. A third would start at 370, so rows after the second are not
    // drawn.
    if (x >= 370) break;
    draw_button_box(canvas, x, 152, 100, 22, static_cast<int>(j) == page.selected_row);
    const std::string& label = page.row_labels[j];
    text(canvas, x + 50 - text_width(label) / 2, 155, label, 0xFF102030, false);
  }
  draw_hint_bar(canvas, page.hints, page.hint_line);
}

bool render_menu_canvas_page(const MenuCanvasPage& page, const u32* pixels, int width, int height,
                             std::vector<u32>& out) {
  // With neither a font nor a rasterizer no text could be drawn; false is returned and `out` is
  // left untouched.
  if (canvas_pgf_font() == nullptr && canvas_text_rasterizer() == nullptr) return false;
  menu_pictures();
  Canvas canvas;
  canvas_from_picture(canvas, pixels, width, height);
  if (page.dialog) {
    draw_choice_dialog(canvas, page);
  } else {
    // Over a game picture the backdrop is drawn slightly see-through, without one fully opaque.
    draw_menu_canvas_list(canvas, page, pixels != nullptr);
  }
  canvas_export(canvas, out);
  return true;
}

}  // namespace talvok
