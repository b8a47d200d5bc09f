#pragma once
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "talvok/text/text_rasterizer.h"

namespace talvok::testing {

// A stand-in for the machine's fonts: every UTF-16 unit advances by half the pixel height
// (at least 1; heights below 1 measure 0) and draws a box one pixel in from its cell, rows 1
// to height - 2, its first column at coverage 128 and the rest at 255. Spaces draw nothing.
class FixedAdvanceRasterizer final : public TextRasterizer {
 public:
  // The faces that can be created; every other face name fails to open.
  explicit FixedAdvanceRasterizer(std::set<std::string> faces) : faces_(std::move(faces)) {}

  std::optional<TextFont> open_font(std::string_view face, int pixel_height, int weight) override;
  TextFont default_font(int pixel_height, int weight) override;
  std::vector<int> advances(TextFont font, std::u16string_view text) override;
  // Four fifths of the pixel height.
  int ascent(TextFont font) override;
  // False when the text holds one of `missing_glyphs`.
  bool has_glyphs(TextFont font, std::u16string_view text) override;
  // The face table's family of the face opened (the face itself when the table lacks it);
  // "sans-serif" for the default font.
  std::string face_name(TextFont font) override;
  void render(TextFont font, std::u16string_view text, int x, int y, CoverageView raster) override;

  static int advance_of(int pixel_height) { return pixel_height < 1 ? 0 : std::max(1, pixel_height / 2); }

  // Every open_font call, as "face/height/weight".
  std::vector<std::string> opened;
  // Characters no face has.
  std::u16string missing_glyphs;

 private:
  std::set<std::string> faces_;
  std::vector<int> heights_;  // by font id
  std::vector<std::string> families_;  // by font id
};

}  // namespace talvok::testing
