/*
 * Fakes a rasterizer whose metrics follow from the pixel height alone, so tests can predict sizes
 * and pixels without real fonts. Opening a font appends one entry to heights_ and one to
 * families_, and the id indexes both, so the two must grow together. Repeating an open gives a new
 * id.
 */
#include "fixed_advance_rasterizer.h"

#include <algorithm>

#include "talvok/text/face_table.h"

namespace talvok::testing {

std::optional<TextFont> FixedAdvanceRasterizer::open_font(std::string_view face, int pixel_height, int weight) {
  // Logged before the check, so failed opens are recorded too, for example "Arial/12/400".
  opened.push_back(std::string(face) + "/" + std::to_string(pixel_height) + "/" + std::to_string(weight));
  if (faces_.count(std::string(face)) == 0) return std::nullopt;
  const TextFont font = default_font(pixel_height, weight);
  const FaceRow* row = find_face_row(face);
  // Replaces the "sans-serif" that default_font() has just appended for this id.
  families_.back() = row != nullptr ? std::string(row->family) : std::string(face);
  return font;
}

TextFont FixedAdvanceRasterizer::default_font(int pixel_height, int) {
  heights_.push_back(pixel_height);
  families_.push_back("sans-serif");
  return TextFont{static_cast<int>(heights_.size() - 1)};
}

bool FixedAdvanceRasterizer::has_glyphs(TextFont font, std::u16string_view text) {
  if (font.id < 0 || static_cast<std::size_t>(font.id) >= heights_.size()) return false;
  return text.find_first_of(missing_glyphs) == std::u16string_view::npos;
}

std::string FixedAdvanceRasterizer::face_name(TextFont font) {
  if (font.id < 0 || static_cast<std::size_t>(font.id) >= families_.size()) return {};
  return families_[static_cast<std::size_t>(font.id)];
}

std::vector<int> FixedAdvanceRasterizer::advances(TextFont font, std::u16string_view text) {
  // An unknown id makes at() throw, whereas has_glyphs() and face_name() tolerate it.
  return std::vector<int>(text.size(), advance_of(heights_.at(static_cast<std::size_t>(font.id))));
}

int FixedAdvanceRasterizer::ascent(TextFont font) { return heights_.at(static_cast<std::size_t>(font.id)) * 4 / 5; }

void FixedAdvanceRasterizer::render(TextFont font, std::u16string_view text, int x, int y, CoverageView raster) {
  const int height = heights_.at(static_cast<std::size_t>(font.id));
  const int advance = advance_of(height);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u' ') continue;
    const int left = x + static_cast<int>(i) * advance;
    // At height 10 and y 0 this fills rows 1 to 8; the advance of 5 gives four inked columns and
    // one blank.
    for (int r = y + 1; r < y + height - 1; ++r) {
      for (int c = left; c < left + std::max(1, advance - 1); ++c) {
        if (r < 0 || r >= raster.height || c < 0 || c >= raster.width) continue;
        kelprun::u8& pixel = raster.pixels[r * raster.width + c];
        pixel = std::max<kelprun::u8>(pixel, c == left ? 128 : 255);
      }
    }
  }
}

}  // namespace talvok::testing
