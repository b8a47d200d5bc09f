#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// An 8-bit coverage picture that text is drawn into (0 nothing, 255 full ink), row-major.
// The caller owns the bytes; a draw keeps, per pixel, the larger of the old and new coverage.
struct CoverageView {
  kelprun::u8* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// A font opened by a rasterizer: an index into its own table, valid until its reset.
struct TextFont {
  int id = -1;
};

// Text drawn in the fonts of the machine, in the shape of Windows GDI's CreateFontW and
// TextOutW: a face name, a pixel height (an em of that many pixels) and a weight (100-900).
// Main thread only.
class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;

  // The face at that height and weight, or nothing when the face cannot be created here.
  virtual std::optional<TextFont> open_font(std::string_view face, int pixel_height, int weight) = 0;
  // The fonts' last resort (sans-serif), which always opens.
  virtual TextFont default_font(int pixel_height, int weight) = 0;

  // The advance of each UTF-16 unit in whole pixels (the second unit of a pair takes 0); the
  // width of a text is their sum.
  virtual std::vector<int> advances(TextFont font, std::u16string_view text) = 0;
  int measure(TextFont font, std::u16string_view text);

  // The baseline's distance below the cell's top, in whole pixels.
  virtual int ascent(TextFont font) = 0;

  // Whether the font's own face has a glyph for every character of the text (no fall-back
  // family, as GDI's glyph indices with missing glyphs marked); false for a font not opened.
  virtual bool has_glyphs(TextFont font, std::u16string_view text) = 0;
  // The family of the face the font opened (GDI's face name of the selected font); empty for
  // a font not opened.
  virtual std::string face_name(TextFont font) = 0;

  // Draws the text with its cell's top-left at (x, y), clipped to the view.
  virtual void render(TextFont font, std::u16string_view text, int x, int y, CoverageView raster) = 0;
};

}  // namespace talvok
