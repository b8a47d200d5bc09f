/*
 * Paints a menu page as plain text over the game's picture, into a buffer of w x h opaque pixels.
 * The steps build on each other in that buffer: black fill, stretched picture, darkened panel with
 * the selected band, then text blended on top, so their order matters. All positions derive from
 * one row height, which comes from the page's visible_rows. Missing game pixels leave the black
 * fill, and a missing rasterizer leaves the panel without words.
 */
#include "talvok/menu_pages/menu_text_picture.h"

#include <algorithm>
#include <optional>

#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"

namespace talvok {
namespace {

using kelprun::u64;

struct Rgb {
  u32 r, g, b;
};

// The game's picture over w x h: each output pixel the average of the source block it covers
// when the picture shrinks, the nearest source pixel otherwise.
void stretch_picture(const u32* pixels, int width, int height, int w, int h, std::vector<u32>& out) {
  // Width alone decides between averaging and nearest pixel; the height follows the same choice.
  const bool average = w < width;
  for (int y = 0; y < h; ++y) {
    const int sy0 = static_cast<int>(static_cast<u64>(y) * height / h);
    // Every block spans at least one source row, so n below is never zero. Example: when 272 rows
    // grow to 1080 while the width shrinks, y = 0 gives 0 for both ends, and the max makes the
    // block row 0 alone.
    const int sy1 = std::max(sy0 + 1, static_cast<int>(static_cast<u64>(y + 1) * height / h));
    for (int x = 0; x < w; ++x) {
      const int sx0 = static_cast<int>(static_cast<u64>(x) * width / w);
      u32& target = out[static_cast<std::size_t>(y) * w + x];
      if (!average) {
        target = 0xFF000000u | pixels[static_cast<std::size_t>(sy0) * width + sx0];
        continue;
      }
      const int sx1 = std::max(sx0 + 1, static_cast<int>(static_cast<u64>(x + 1) * width / w));
      u64 r = 0, g = 0, b = 0, n = 0;
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          const u32 p = pixels[static_cast<std::size_t>(sy) * width + sx];
          r += (p >> 16) & 0xFF;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
          ++n;
        }
      }
      target = 0xFF000000u | static_cast<u32>(r / n) << 16 | static_cast<u32>(g / n) << 8 | static_cast<u32>(b / n);
    }
  }
}

// The panel darkened to a fifth (blue plus 10), the selected band to a quarter plus (40, 70, 110).
void darken_panel(std::vector<u32>& out, int w, int left, int right, int top, int bottom, int band_top, int band_end) {
  // The band is drawn only where it overlaps the panel, so a selected row beyond the bottom gets
  // none. The caller must keep the panel inside the buffer, as the indices are not checked here.
  for (int y = top; y < bottom; ++y) {
    const bool band = y >= band_top && y < band_end;
    for (int x = left; x < right; ++x) {
      u32& p = out[static_cast<std::size_t>(y) * w + x];
      const Rgb c{(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
      // The largest results are 255 / 4 + 110 = 173 in the band and 255 / 5 + 10 = 61 outside it.
      // Both fit in a byte, so no channel spills into its neighbour when they are packed.
      const Rgb d = band ? Rgb{c.r / 4 + 40, c.g / 4 + 70, c.b / 4 + 110} : Rgb{c.r / 5, c.g / 5, c.b / 5 + 10};
      p = 0xFF000000u | d.r << 16 | d.g << 8 | d.b;
    }
  }
}

// One line of text in a font, its cell's top-left at (x, y), blended at its coverage.
class TextPen {
 public:
  TextPen(TextRasterizer& rasterizer, std::vector<u32>& out, int w, int h) : rasterizer_(rasterizer), out_(out), w_(w), h_(h) {}

  TextFont font(int pixel_height, int weight) {
    const std::optional<TextFont> font = rasterizer_.open_font("Segoe UI", pixel_height, weight);
    return font ? *font : rasterizer_.default_font(pixel_height, weight);
  }

  void draw(TextFont font, int pixel_height, int x, int y, const std::string& text, Rgb colour) {
    if (text.empty() || y >= h_) return;
    const std::u16string wide = utf8_to_wide(text);
    // The coverage strip is two text heights tall, cut at the bottom of the picture. For a
    // negative y the strip starts at row 0 and the rasterizer gets the negative remainder: y = -5
    // gives top 0 and a text offset of -5.
    const int rows = std::min(pixel_height * 2, h_ - std::max(y, 0));
    if (rows <= 0) return;
    const int top = std::max(y, 0);
    coverage_.assign(static_cast<std::size_t>(w_) * rows, 0);
    rasterizer_.render(font, wide, x, y - top, CoverageView{coverage_.data(), w_, rows});
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < w_; ++i) {
        const u32 a = coverage_[static_cast<std::size_t>(j) * w_ + i];
        if (a == 0) continue;
        u32& p = out_[static_cast<std::size_t>(top + j) * w_ + i];
        // The 127 rounds to the nearest value instead of down. Coverage 255 gives exactly the text
        // colour, and coverage 128 of white over black gives 32767 / 255 = 128.
        const auto mix = [a](u32 d, u32 s) { return (s * a + d * (255 - a) + 127) / 255; };
        p = 0xFF000000u | mix((p >> 16) & 0xFF, colour.r) << 16 | mix((p >> 8) & 0xFF, colour.g) << 8 |
            mix(p & 0xFF, colour.b);
      }
    }
  }

 private:
  TextRasterizer& rasterizer_;
  std::vector<u32>& out_;
  std::vector<kelprun::u8> coverage_;
  int w_;
  int h_;
};

}  // namespace

void draw_menu_text_picture(const MenuPage& page, const u32* pixels, int width, int height, int selected_row,
                            int w, int h, std::vector<u32>& out) {
  out.clear();
  if (w < 1 || h < 1) return;
  out.assign(static_cast<std::size_t>(w) * h, 0xFF000000u);
  if (pixels != nullptr && width > 0 && height > 0) stretch_picture(pixels, width, height, w, h, out);

  const int left = w / 8, right = w * 7 / 8, top = h / 7, bottom = (h * 6) / 7;
  // The max avoids a division by zero. Example: 1920 x 1080 with 17 visible rows gives row 63, top
  // 154, first 248, left 240 and value_x 888.
  const int row = h / std::max(page.visible_rows, 1);
  const int first = top + (3 * row) / 2;
  const int margin = w / 40;
  const int value_x = left + ((right - left) * 9) / 20;
  darken_panel(out, w, left, right, top, bottom, first + selected_row * row, first + (selected_row + 1) * row);

  TextRasterizer* rasterizer = canvas_text_rasterizer();
  if (rasterizer == nullptr) return;
  TextPen pen(*rasterizer, out, w, h);
  const int large_height = (5 * row) / 9, small_height = (3 * row) / 9;
  const TextFont large = pen.font(large_height, 600), small = pen.font(small_height, 400);
  const Rgb dim{170, 180, 200};
  pen.draw(large, large_height, left + margin, top + row / 4, page.title, {255, 220, 120});
  pen.draw(small, small_height, value_x, top + (5 * row) / 12, page.subtitle, dim);
  const int n = static_cast<int>(page.row_labels.size());
  for (int k = 0; k < n; ++k) {
    const bool selected = k == selected_row;
    const int y = first + row / 6 + k * row;
    const Rgb colour = selected ? Rgb{255, 255, 255} : Rgb{190, 190, 200};
    pen.draw(large, large_height, left + margin, y, page.row_labels[static_cast<std::size_t>(k)], colour);
    // The value list may be shorter than the label list; rows past its end draw their label only.
    const std::string value =
        static_cast<std::size_t>(k) < page.row_values.size() ? page.row_values[static_cast<std::size_t>(k)] : "";
    if (!value.empty()) pen.draw(large, large_height, value_x, y, selected ? "<  " + value + "  >" : "   " + value, colour);
  }
  for (std::size_t j = 0; j < page.notes.size(); ++j) {
    pen.draw(small, small_height, left + margin, first + row / 4 + n * row + static_cast<int>(j) * ((4 * row) / 9),
             page.notes[j], {200, 205, 215});
  }
  pen.draw(small, small_height, left + margin, bottom - (5 * row) / 4, page.key_hints, dim);
  pen.draw(small, small_height, left + margin, bottom - (2 * row) / 3, page.status_line, dim);
}

}  // namespace talvok
