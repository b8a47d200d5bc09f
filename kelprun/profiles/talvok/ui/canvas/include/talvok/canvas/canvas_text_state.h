#pragma once
#include <map>
#include <memory>
#include <vector>

#include "talvok/font/pgf_font.h"
#include "talvok/text/text_rasterizer.h"

namespace talvok {

// The canvas text's one state object (main thread only): the system font it draws in, the
// machine-font rasterizer behind the GDI-shaped text, the fonts opened per pixel height for
// the Latin and the Japanese lines, and the coverage buffer a line is composed in.
struct CanvasTextState {
  const PgfFont* pgf_font = nullptr;  // when pgf_font_chosen; else the host's jpn0.pgf
  bool pgf_font_chosen = false;
  std::unique_ptr<TextRasterizer> rasterizer;
  bool rasterizer_tried = false;
  std::map<int, TextFont> latin_fonts;
  std::map<int, TextFont> japanese_fonts;
  bool fallback_told = false;  // the "[host] text: " line about missing faces is said once
  std::vector<kelprun::u8> coverage;
};

CanvasTextState& canvas_text_state();

// Drops the rasterizer, its fonts and the chosen system font.
void reset_canvas_text();

// The system font the canvas draws in (null: none); tests choose one of their own.
const PgfFont* canvas_pgf_font();
void use_canvas_pgf_font(const PgfFont* font);

// The rasterizer of the GDI-shaped text, made on first use (null when it cannot start);
// tests put a stand-in in its place.
TextRasterizer* canvas_text_rasterizer();
void use_text_rasterizer(std::unique_ptr<TextRasterizer> rasterizer);

}  // namespace talvok
