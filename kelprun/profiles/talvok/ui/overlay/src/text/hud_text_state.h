#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "talvok/font/pgf_font.h"
#include "talvok/text/text_rasterizer.h"

namespace talvok {

// A mask scaled to one text size, with its shadow's coverage (three quarters of it) and its
// outline's (the coverage grown by `outline` on every side; 0: not made yet).
struct ScaledMask {
  int width = 0;
  int height = 0;
  int inked_top = 0;     // the rows [inked_top, inked_bottom) hold all the coverage; the rest
  int inked_bottom = 0;  // of the box is neither blended nor marked
  std::vector<kelprun::u8> coverage;
  std::vector<kelprun::u8> shadow;
  int outline = 0;
  std::vector<kelprun::u8> outlined;
};

// A string drawn once at the font's natural size: coverage bytes, width x height, and the
// sizes it was scaled to so far (a steady panel scales nothing again).
struct GlyphMask {
  int width = 0;
  int height = 0;
  std::vector<kelprun::u8> coverage;
  std::unordered_map<int, ScaledMask> scaled;
};

// The overlay text's one state object (emulation thread only).
struct HudTextState {
  const PgfFont* font = nullptr;  // when font_chosen; else the host's jpn0.pgf
  bool font_chosen = false;
  std::unordered_map<std::string, GlyphMask> masks;
  int cap_top = -1;  // the capital H's first inked row, -1 not measured
  int cap_height = 0;
  std::unique_ptr<TextRasterizer> rasterizer;
  bool rasterizer_tried = false;
  std::unordered_map<int, TextFont> raster_fonts;  // by size * 2 + bold
  std::vector<kelprun::u8> raster;                 // the 1024 x 160 coverage the raster draws in
};

HudTextState& hud_text_state();
const PgfFont* hud_text_font();

// Blends a coverage mask at (x, y) in the colour: each byte (col c + (255 - c) d + 127) / 255,
// alpha (255 c + (255 - c) d_a + 127) / 255; no row marking.
void blend_coverage(u32* pixels, int width, int height, const kelprun::u8* mask, int mask_width, int mask_height,
                    int x, int y, u32 colour);

}  // namespace talvok
