#include "fixed_advance_rasterizer.h"

#include <algorithm>

namespace talvok::testing {

std::optional<TextFont> FixedAdvanceRasterizer::open_font(std::string_view face, int pixel_height, int weight) {
  opened.push_back(std::string(face) + "/" + std::to_string(pixel_height) + "/" + std::to_string(weight));
  if (faces_.count(std::string(face)) == 0) return std::nullopt;
  return default_font(pixel_height, weight);
}

TextFont FixedAdvanceRasterizer::default_font(int pixel_height, int) {
  heights_.push_back(pixel_height);
  return TextFont{static_cast<int>(heights_.size() - 1)};
}

std::vector<int> FixedAdvanceRasterizer::advances(TextFont font, std::u16string_view text) {
  return std::vector<int>(text.size(), advance_of(heights_.at(static_cast<std::size_t>(font.id))));
}

int FixedAdvanceRasterizer::ascent(TextFont font) { return heights_.at(static_cast<std::size_t>(font.id)) * 4 / 5; }

void FixedAdvanceRasterizer::render(TextFont font, std::u16string_view text, int x, int y, CoverageView raster) {
  const int height = heights_.at(static_cast<std::size_t>(font.id));
  const int advance = advance_of(height);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u' ') continue;
    const int left = x + static_cast<int>(i) * advance;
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
