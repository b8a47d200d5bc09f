// The demo font's glyphs as its source table gives them, and the codes the game's text
// manager draws them by.
#pragma once
#include <array>
#include <map>
#include <string>

namespace talvok::demo {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Rows top down; bit 4 is the leftmost pixel.
using Glyph = std::array<unsigned, kGlyphHeight>;
using GlyphTable = std::map<char, Glyph>;

// Reads the glyph table (see font/glyphs.csv); throws std::runtime_error naming the line of
// a row it cannot read.
GlyphTable read_glyphs(const std::string& path);

// The font's code of a character: capitals at their ASCII code less 28 (the font's Latin
// range from 37), the space 0, digits 1-10, then '-', '.', '!', '>' and '<' from 11.
// -1 for a character the font has no glyph for.
int glyph_code(char c);

}  // namespace talvok::demo

namespace talvok::demo {

// Calls ink(x, y) for every pixel of the glyph drawn `scale` times its size.
template <typename Ink>
void for_each_ink(const Glyph& glyph, int scale, Ink&& ink) {
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int column = 0; column < kGlyphWidth; ++column) {
      if ((glyph[row] >> (kGlyphWidth - 1 - column) & 1u) == 0) continue;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) ink(column * scale + dx, row * scale + dy);
      }
    }
  }
}

}  // namespace talvok::demo
