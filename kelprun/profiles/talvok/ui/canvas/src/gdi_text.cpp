/*
 * Draws, measures and shortens text by letting the shared rasterizer write 8-bit coverage into one
 * reused buffer, which is then blended onto the canvas or handed to a plot callback. Each entry
 * point fetches the rasterizer first and draws nothing without one. Measuring, fitting and drawing
 * of Latin text go through the same font lookup, so a fitted string is judged in the font it is
 * drawn with. Japanese titles use their own faces and get a dark rim and a vertical gradient.
 * Fonts, coverage and the fallback notice live in the canvas text state.
 */
#include "talvok/canvas/gdi_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string_view>

#include "canvas_span.h"
#include "service_text.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/canvas/text_fitting.h"

namespace talvok {

namespace {

using kelprun::i64;

constexpr int kRasterWidth = 480;
constexpr int kLatinRows = 40;
constexpr int kJapaneseRows = 64;
constexpr int kLatinWeight = 600;
constexpr int kJapaneseWeight = 900;
constexpr std::array<std::string_view, 3> kLatinFaces = {"Segoe UI Semibold", "Segoe UI", "Arial"};
constexpr std::array<std::string_view, 3> kJapaneseFaces = {"Yu Gothic", "Meiryo", "MS Gothic"};
constexpr u32 kRimColour = 0x14100C;

// The first face that can be created at the height, kept per height; sans-serif (not kept,
// so creation is tried again next time) when none can.
TextFont font_for(TextRasterizer& rasterizer, std::map<int, TextFont>& cache,
                  const std::array<std::string_view, 3>& faces, int pixel_height, int weight) {
  // The height is the whole key, so a cache must stay with one face list and one weight.
  if (const auto it = cache.find(pixel_height); it != cache.end()) return it->second;
  for (std::string_view face : faces) {
    if (const std::optional<TextFont> font = rasterizer.open_font(face, pixel_height, weight)) {
      cache.emplace(pixel_height, *font);
      return *font;
    }
  }
  CanvasTextState& state = canvas_text_state();
  // One notice per state, shared by the Latin and Japanese lookups; resetting the state allows it
  // again.
  if (!state.fallback_told) {
    state.fallback_told = true;
    std::printf("[host] text: none of %s, %s, %s can be created; drawing in sans-serif\n",
                std::string(faces[0]).c_str(), std::string(faces[1]).c_str(), std::string(faces[2]).c_str());
  }
  return rasterizer.default_font(pixel_height, weight);
}

TextFont latin_font(TextRasterizer& rasterizer, int pixel_height) {
  return font_for(rasterizer, canvas_text_state().latin_fonts, kLatinFaces, pixel_height, kLatinWeight);
}

// The state's coverage buffer, cleared to width x height.
CoverageView cleared_coverage(int width, int height) {
  std::vector<u8>& buffer = canvas_text_state().coverage;
  // Reuses one allocation. The returned view lasts only until the next call, which clears the
  // buffer and may move it. Both sizes must be non-negative, as they are cast to unsigned.
  buffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  return CoverageView{buffer.data(), width, height};
}

bool valid_utf8(const std::string& text) { return text.empty() || !utf8_to_wide(text).empty(); }

// UTF-16 units before each byte offset that starts a character (valid UTF-8 only).
std::vector<std::size_t> units_before(const std::string& text) {
  std::vector<std::size_t> units(text.size() + 1, 0);
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Continuation bytes add nothing, and a four-byte character counts as two units, a surrogate
    // pair. For "a…" (bytes 61 E2 80 A6) the result is 0, 1, 2, 2, 2; offsets 0, 1 and 4 are the
    // ones to read.
    if (byte < 0x80 || byte >= 0xC0) count += byte >= 0xF0 ? 2 : 1;
    units[i + 1] = count;
  }
  return units;
}

}  // namespace

int gdi_text(Canvas& canvas, int x, int y, const std::string& utf8, u32 colour, int pixel_height, bool draw) {
  TextRasterizer* rasterizer = canvas_text_rasterizer();
  if (rasterizer == nullptr) return 0;
  const TextFont font = latin_font(*rasterizer, pixel_height);
  const std::u16string wide = utf8_to_wide(utf8);
  const int width = rasterizer->measure(font, wide);
  if (!draw) return width;
  const int rows = std::min(pixel_height + 8, kLatinRows);
  // The sum is 64-bit so a huge width cannot overflow. Text past 480 columns is cut, yet the full
  // width is still returned.
  const int columns = static_cast<int>(std::min<i64>(static_cast<i64>(width) + 2, kRasterWidth));
  const u32 alpha = colour >> 24;
  // Must come before the buffer is sized: a height of -8 or less gives no rows.
  if (rows <= 0 || columns <= 0 || alpha == 0) return width;
  const CoverageView raster = cleared_coverage(columns, rows);
  rasterizer->render(font, wide, 0, 0, raster);
  const ClippedRect clip = clip_rect(x, y, columns, rows);
  for (int cy = clip.y0; cy < clip.y1; ++cy) {
    const u8* row = raster.pixels + static_cast<std::size_t>(cy - y) * static_cast<std::size_t>(columns);
    for (int cx = clip.x0; cx < clip.x1; ++cx) {
      const u32 u = row[cx - x];
      const u32 v = u == 0 ? 0 : alpha * u / 255;
      if (v != 0) pixel_at(canvas, cx, cy) = blend_over(pixel_at(canvas, cx, cy), v << 24 | (colour & 0xFFFFFF));
    }
  }
  return width;
}

void gdi_text_japanese(Canvas& canvas, int x, int y, const std::u16string& text, int pixel_height) {
  TextRasterizer* rasterizer = canvas_text_rasterizer();
  if (rasterizer == nullptr || text.empty()) return;
  const TextFont font =
      font_for(*rasterizer, canvas_text_state().japanese_fonts, kJapaneseFaces, pixel_height, kJapaneseWeight);
  const CoverageView raster = cleared_coverage(kRasterWidth, kJapaneseRows);
  // Starting two pixels in leaves room for the rim on the left and above; origin_x and origin_y
  // take the two pixels off again.
  rasterizer->render(font, text, 2, 2, raster);
  auto at = [&](int c, int r) -> u32 { return raster.pixels[r * kRasterWidth + c]; };

  // The ink's rows (coverage above 64) give the gradient; any coverage gives the box.
  int top = -1, bottom = -1, r0 = kJapaneseRows, r1 = -1, c0 = kRasterWidth, c1 = -1;
  for (int r = 0; r < kJapaneseRows; ++r) {
    for (int c = 0; c < kRasterWidth; ++c) {
      const u32 e = at(c, r);
      if (e == 0) continue;
      r0 = std::min(r0, r), r1 = std::max(r1, r), c0 = std::min(c0, c), c1 = std::max(c1, c);
      if (e > 64) {
        if (top < 0) top = r;
        bottom = r;
      }
    }
  }
  // Text with no coverage above 64 has no gradient rows and draws nothing, not even a rim.
  if (top < 0) return;
  // The rim of a pixel looks at columns c - 1 .. c + 2 and rows r - 1 .. r + 2, so nothing
  // outside the box grown two left/up and one right/down can change.
  const i64 origin_x = static_cast<i64>(x) - 2, origin_y = static_cast<i64>(y) - 2;
  // Three limits meet here: the box the rim can reach, the raster's edge and the canvas edge. The
  // origins are 64-bit so extreme x or y cannot overflow.
  const int first_row = static_cast<int>(std::max<i64>({r0 - 2, 0, -origin_y}));
  const int last_row = static_cast<int>(std::min<i64>({r1 + 1, kJapaneseRows - 1, Canvas::kHeight - 1 - origin_y}));
  const int first_column = static_cast<int>(std::max<i64>({c0 - 2, 0, -origin_x}));
  const int last_column = static_cast<int>(std::min<i64>({c1 + 1, kRasterWidth - 1, Canvas::kWidth - 1 - origin_x}));
  const int span = bottom - top;
  for (int r = first_row; r <= last_row; ++r) {
    for (int c = first_column; c <= last_column; ++c) {
      const int px = static_cast<int>(origin_x + c), py = static_cast<int>(origin_y + r);
      u32 d = 0;
      for (int rr = std::max(r - 1, 0); rr <= std::min(r + 2, kJapaneseRows - 1); ++rr) {
        for (int cc = std::max(c - 1, 0); cc <= std::min(c + 2, kRasterWidth - 1); ++cc) d = std::max(d, at(cc, rr));
      }
      // The rim takes the strongest coverage nearby, at alpha 220 at most. It is blended first so
      // that the ink of the same pixel lies over it.
      if (d != 0) canvas_blend_pixel(canvas, px, py, (d * 220 / 255) << 24 | kRimColour);
      const u32 e = at(c, r);
      if (e == 0) continue;
      // Runs from 0 at the top ink row to 255 at the bottom; the clamp covers faint rows outside
      // them. With span 10, the fifth row below the top gives t = 127, green 255 - 19 = 236 and
      // blue 255 - 74 = 181.
      const int t = std::clamp(span >= 2 ? (r - top) * 255 / std::max(span, 1) : (r - top) * 255, 0, 255);
      const u32 green = 255 - static_cast<u32>(t) * 40 / 255, blue = 255 - static_cast<u32>(t) * 150 / 255;
      canvas_blend_pixel(canvas, px, py, e << 24 | 0xFF0000u | green << 8 | blue);
    }
  }
}

std::string fit_gdi_text(Canvas& canvas, const std::string& text, int max_width, int pixel_height) {
  const auto measure = [&](const std::string& s) { return gdi_text(canvas, 0, 0, s, 0, pixel_height, false); };
  TextRasterizer* rasterizer = canvas_text_rasterizer();
  // Malformed text has no reliable mapping from bytes to UTF-16 units, so it is measured step by
  // step. Without a rasterizer every width is 0, and the text returns whole unless max_width is
  // negative.
  if (rasterizer == nullptr || !valid_utf8(text)) return fit_by_steps(text, max_width, measure);

  // Each candidate's width from the text's own advances: the widths shrink step by step, so
  // a binary search over the steps finds the first that fits.
  const TextFont font = latin_font(*rasterizer, pixel_height);
  const std::vector<int> advances = rasterizer->advances(font, utf8_to_wide(text));
  // prefix[n] is the width of the first n UTF-16 units, so advances must hold one entry per unit.
  std::vector<int> prefix(advances.size() + 1, 0);
  std::partial_sum(advances.begin(), advances.end(), prefix.begin() + 1);
  if (prefix.back() <= max_width) return text;
  const int ellipsis = rasterizer->measure(font, u"\u2026");
  const std::vector<std::size_t> units = units_before(text);
  const std::vector<std::size_t> steps = shortening_steps(text);
  // Steps count bytes and prefix counts units, hence the double lookup. For "abcd" with every
  // advance and the ellipsis 10 wide and max_width 32, step 0 needs 40 and step 1 needs 30, so the
  // search ends at 1 and gives "ab…".
  const auto fits = [&](std::size_t step) { return prefix[units[steps[step]]] + ellipsis <= max_width; };
  // If low ends at steps.size(), not even the last candidate fits and the result is empty.
  std::size_t low = 0, high = steps.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (fits(mid)) high = mid; else low = mid + 1;
  }
  // Shaping may join a character with its neighbour; when the whole candidates disagree
  // with the sums at the boundary, the steps are measured one by one.
  const auto candidate = [&](std::size_t step) { return text.substr(0, steps[step]) + kEllipsis; };
  const bool chosen_fits = low == steps.size() || measure(candidate(low)) <= max_width;
  const bool longer_too_wide = low == 0 || measure(candidate(low - 1)) > max_width;
  if (!chosen_fits || !longer_too_wide) return fit_by_steps(text, max_width, measure);
  return low == steps.size() ? std::string() : candidate(low);
}

void plot_service_text(const std::string& utf8, int x, int y, int pixel_height, const PgfPlot& plot) {
  TextRasterizer* rasterizer = canvas_text_rasterizer();
  if (rasterizer == nullptr || !plot || pixel_height < 1) return;
  const TextFont font = latin_font(*rasterizer, pixel_height);
  const std::u16string wide = utf8_to_wide(utf8);
  const int width = rasterizer->measure(font, wide);
  // Unlike gdi_text, the rows are not capped at kLatinRows, so the buffer grows with the height.
  const int rows = pixel_height + 8;
  const int columns = static_cast<int>(std::min<i64>(static_cast<i64>(width) + 2, kRasterWidth));
  if (columns <= 0) return;
  const CoverageView raster = cleared_coverage(columns, rows);
  rasterizer->render(font, wide, 0, 0, raster);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // The callback gets raw coverage from 1 to 255 at unclipped positions; keeping within bounds
      // is its task.
      if (const int u = raster.pixels[r * columns + c]; u != 0) plot(x + c, y + r, u);
    }
  }
}

}  // namespace talvok
