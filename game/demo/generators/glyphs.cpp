/*
 * Turns the glyph table's text into rows of bits, one line a character, and maps characters to
 * font codes. read_glyphs accepts only characters that glyph_code knows, so font_pack can use each
 * code as a cell number unchecked.
 */
#include "glyphs.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace talvok::demo {
namespace {

// A sign's position here plus 11 is its code, so the order matters: '!' at 2 gives 13.
constexpr std::string_view kSigns = "-.!><";

Glyph parse_rows(std::stringstream& fields) {
  Glyph glyph{};
  for (unsigned& row : glyph) {
    std::string text;
    if (!std::getline(fields, text, ',') || text.size() != kGlyphWidth) throw std::runtime_error("bad row");
    for (char pixel : text) {
      if (pixel != '#' && pixel != '.') throw std::runtime_error("bad pixel");
      // The first character ends up at bit 4: "#..#." becomes binary 10010, or 18.
      row = row << 1 | (pixel == '#' ? 1u : 0u);
    }
  }
  return glyph;
}

}  // namespace

GlyphTable read_glyphs(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  GlyphTable table;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line.substr(2));
    if (line.size() < 2 || line[1] != ',' || glyph_code(line[0]) < 0) {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": no glyph of the font");
    }
    try {
      // A character listed twice keeps its last rows.
      table[line[0]] = parse_rows(fields);
    } catch (const std::runtime_error& e) {
      // parse_rows knows only what is wrong, so the path and line number are added here.
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return table;
}

int glyph_code(char c) {
  if (c == ' ') return 0;
  if (c >= '0' && c <= '9') return 1 + (c - '0');
  if (c >= 'A' && c <= 'Z') return c - 28;
  const std::size_t sign = kSigns.find(c);
  return sign == std::string_view::npos ? -1 : 11 + static_cast<int>(sign);
}

}  // namespace talvok::demo
