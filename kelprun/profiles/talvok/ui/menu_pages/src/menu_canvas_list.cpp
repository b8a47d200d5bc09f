/*
 * Draws a list page on the canvas from back to front: backdrop and figure, title bar, panel with
 * its rows, notes window, then the hint bar. Row height, text scale and starting position follow
 * from the number of rows, and the notes take the width the panel leaves. Texts are measured
 * unscaled, so a pixel width is divided by the scale before a text is cut to it.
 */
#include <algorithm>

#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

constexpr int kArrowWidth = 9;
constexpr int kArrowHeight = 15;

struct NoteLine {
  std::string text;  // empty: a spacer of half a line
  u32 colour = 0;
};

int line_height() { return pgf_text_height(canvas_pgf_font()); }

void draw_backdrop(Canvas& canvas, const MenuCanvasPage& page, bool dim_background) {
  const MenuPicture& background = title_picture(page.background);
  if (background.loaded()) {
    // Cropped to the canvas and not scaled. At 225 of 255 a little of the game's picture shows
    // through.
    canvas_draw_picture(canvas, background, 0, 0, std::min(background.width, Canvas::kWidth),
                        std::min(background.height, Canvas::kHeight), 0, 0, dim_background ? 225 : 255);
  } else {
    canvas_gradient_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, 0xFF1C2A4A, 0xFF0A0C16);
  }
  // The veil goes over the backdrop but under the figure, which therefore keeps its full
  // brightness.
  canvas_fill_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, 0x58000000);
  const MenuPicture& figure = title_picture(page.figure);
  if (figure.loaded()) {
    // The right edge lies at 504 and the bottom at 280, so on a 480x272 canvas the figure runs off
    // that corner by 24 and 8 pixels.
    canvas_draw_picture(canvas, figure, 0, 0, figure.width, figure.height, 504 - figure.width, 280 - figure.height, 255);
  }
}

// The value is placed first, from the right, and the label gets what is left. One scale serves
// both.
void draw_row(Canvas& canvas, const MenuCanvasPage& page, std::size_t k, int y, int h, float scale) {
  const bool selected = static_cast<int>(k) == page.selected_row;
  const int w = page.panel_width;
  draw_button_box(canvas, 18, y, w - 20, h, selected);
  const std::string value = k < page.row_values.size() ? page.row_values[k] : std::string();
  const MenuPicture& arrows = menu_picture_set().selection_bar;
  const int m = std::min(h - 2, kArrowHeight);
  // The room for one arrow: its width at the row's height plus 3 pixels of gap, or 0 when no
  // arrows are drawn. A row 16 high gives arrows 14 high and 8 wide, so c is 11.
  const int c = selected && !value.empty() && arrows.loaded() ? m * kArrowWidth / kArrowHeight + 3 : 0;
  // The value's right edge. The right arrow fills the space from d + 3 to w - 12.
  const int d = w - c - 12;
  const std::string& label = page.row_labels[k];
  const float e = static_cast<float>(d - c - 38);
  const float u = static_cast<float>(text_width(label) + text_width(value));
  // Shrinks the text when label and value together do not fit, but not below half size. With u at
  // 400 and a scale of 0.75 the pair needs 300 pixels; if e is 240, f becomes 0.6. What still does
  // not fit is cut by fit_text.
  const float f = u > 0 && e < u * scale ? std::max(e / u, 0.5f) : scale;
  const int ty = y + (h - static_cast<int>(static_cast<float>(line_height()) * f)) / 2;
  int room = 0;
  if (!value.empty()) {
    const std::string shown = fit_text(value, static_cast<int>(static_cast<float>(page.value_width) / f), false);
    const int g = static_cast<int>(static_cast<float>(text_width(shown)) * f + 0.5f);
    draw_outlined_text(canvas, d - g, ty, shown, selected ? 0xFFD83410 : 0xFF304860, f);
    if (c != 0) {
      const int ay = y + (h - m) / 2;
      draw_picture_stretched(canvas, arrows, 413, 0, kArrowWidth, kArrowHeight, d - g - c, ay, c - 3, m, 255);
      draw_picture_stretched(canvas, arrows, 426, 0, kArrowWidth, kArrowHeight, d + 3, ay, c - 3, m, 255);
    }
    room = g + c + 8;
  }
  draw_outlined_text(canvas, 28, ty, fit_text(label, static_cast<int>(static_cast<float>(d - room - 28) / f), false),
                     0xFF102030, f);
}

void add_wrapped(std::vector<NoteLine>& lines, const std::string& text, int width, float s, u32 colour) {
  for (const std::string& line : wrap_text(text, width, s)) {
    // A line that is still too wide after wrapping is cut here.
    lines.push_back({fit_text(line, static_cast<int>(static_cast<float>(width) / s), false), colour});
  }
}

std::vector<NoteLine> note_lines(const MenuCanvasPage& page, int width, float s) {
  std::vector<NoteLine> lines;
  if (!page.subtitle.empty()) {
    add_wrapped(lines, page.subtitle, width, s, 0xFFFFE0A0);
    lines.push_back({});
  }
  for (const std::string& note : page.notes) add_wrapped(lines, note, width, s, 0xFFF0F4F8);
  if (!page.status_line.empty()) {
    // Without notes no spacer is needed: a subtitle has already added its own.
    if (!page.notes.empty()) lines.push_back({});
    add_wrapped(lines, page.status_line, width, s, 0xFFB8E8F0);
  }
  return lines;
}

void draw_notes(Canvas& canvas, const MenuCanvasPage& page) {
  const int w = page.panel_width;
  const int r = 462 - w;
  float s = 0.55f;
  std::vector<NoteLine> lines;
  // Tries the largest size first and wraps again each time, since the line breaks depend on the
  // scale. With a line height of 18, 0.7 gives 13 pixels a line: 14 lines take 182 and fit, 15
  // take 195 and do not. Spacers count as full lines, so the estimate is on the high side. If no
  // size fits, 0.55 stays.
  for (float candidate : {0.7f, 0.62f, 0.55f}) {
    lines = note_lines(page, r - 28, candidate);
    s = candidate;
    if ((static_cast<int>(static_cast<float>(line_height()) * candidate) + 1) * static_cast<int>(lines.size()) < 189) {
      break;
    }
  }
  if (lines.empty()) return;
  const int advance = static_cast<int>(static_cast<float>(line_height()) * s) + 1;
  const MenuPicture& window = menu_picture_set().select_window;
  if (window.loaded()) {
    // 14 pixels of border above and below the text. The cap of 216 ends the window at y 248, where
    // the loop below stops too.
    const int h = std::min(advance * static_cast<int>(lines.size()) + 28, 216);
    draw_picture_slice(canvas, window, 19, 7, 218, 114, 14, w + 14, 32, r, h, 255);
  }
  int y = 46;
  for (const NoteLine& line : lines) {
    const int step = line.text.empty() ? advance / 2 : advance;
    // Lines that would cross the window's bottom are left out.
    if (y + step > 248) break;
    if (!line.text.empty()) text_scaled(canvas, w + 28, y, line.text, line.colour, s, true);
    y += step;
  }
}

}  // namespace

void draw_menu_canvas_list(Canvas& canvas, const MenuCanvasPage& page, bool dim_background) {
  menu_pictures();
  draw_backdrop(canvas, page, dim_background);
  draw_title_bar(canvas, page.header, page.title, "");
  const int n = static_cast<int>(page.row_labels.size());
  // The pitch from row to row, 11 to 22 pixels: 5 rows get 22 and 15 rows get 12. The inner max
  // avoids a division by zero on an empty list.
  const int p = std::clamp(180 / std::max(n, 1), 11, 22);
  const int h = p - 2;
  const float scale = h >= 18 ? 0.75f : h >= 12 ? 0.66f : 0.58f;
  const int w = page.panel_width;
  draw_dialog_panel(canvas, 8, 32, w, 216, 0xE0D8D8A0u);
  // The added 8 is the panel's left edge, so the title is centred on the panel.
  draw_outlined_text(canvas, w / 2 - text_width(page.title) / 2 + 8, 39, page.title, 0xFF102030, 1.0f);
  const int half = (180 - n * p) / 2;
  // Centres a short list in the 180 pixels below the title: 5 rows take 110, so the first starts
  // at 62 + 35 = 97. With 17 rows at the smallest pitch the list needs 187, half turns negative,
  // and the start stays at 62 so that no row climbs into the title.
  const int y0 = half >= 1 ? 62 + half : 62;
  for (int k = 0; k < n; ++k) draw_row(canvas, page, static_cast<std::size_t>(k), y0 + k * p, h, scale);
  draw_notes(canvas, page);
  draw_hint_bar(canvas, page.hints, page.hint_line);
}

}  // namespace talvok
