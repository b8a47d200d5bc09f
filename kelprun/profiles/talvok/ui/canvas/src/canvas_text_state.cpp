/*
 * Holds the one state behind canvas text: the PGF font, the rasterizer and its font caches,
 * replaced through setters or reset as a whole.
 */
#include "talvok/canvas/canvas_text_state.h"

#include "talvok/font/host_text.h"
#include "talvok/text/system_text.h"

namespace talvok {

CanvasTextState& canvas_text_state() {
  // Process-wide: every host screen draws its text through the one rasterizer and its caches.
  static CanvasTextState state;
  return state;
}

void reset_canvas_text() { canvas_text_state() = CanvasTextState{}; }

const PgfFont* canvas_pgf_font() {
  const CanvasTextState& state = canvas_text_state();
  // The flag, not the pointer, marks a choice, so a null font can be chosen and host_font() is
  // then not asked.
  return state.pgf_font_chosen ? state.pgf_font : host_font();
}

void use_canvas_pgf_font(const PgfFont* font) {
  canvas_text_state().pgf_font = font;
  canvas_text_state().pgf_font_chosen = true;
}

TextRasterizer* canvas_text_rasterizer() {
  CanvasTextState& state = canvas_text_state();
  if (!state.rasterizer_tried) {
    // Set before the attempt, so a failed creation is not repeated on later calls.
    state.rasterizer_tried = true;
    state.rasterizer = make_system_text_rasterizer();
  }
  return state.rasterizer.get();
}

void use_text_rasterizer(std::unique_ptr<TextRasterizer> rasterizer) {
  CanvasTextState& state = canvas_text_state();
  state.rasterizer = std::move(rasterizer);
  state.rasterizer_tried = true;
  // Cached fonts were opened by the previous rasterizer and must not reach the new one.
  state.latin_fonts.clear();
  state.japanese_fonts.clear();
}

}  // namespace talvok
