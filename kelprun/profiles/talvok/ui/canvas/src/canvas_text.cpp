/*
 * Draws, measures, shortens and wraps text for the canvas. Plain text goes glyph pixel by glyph
 * pixel from the font service through a callback into the canvas; scaled and outlined text is
 * first rendered into a coverage mask at the font's own size, area-filtered once, and that result
 * is then blended at each offset needed. When there is no system font, the drawing calls hand the
 * same kind of callbacks to the machine-font path and return a width of 0. Fitting and wrapping
 * decide by the same measured widths, rounded as the scaled drawing rounds its return value.
 */
#include "talvok/canvas/canvas_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "service_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/canvas/text_fitting.h"

namespace talvok {

namespace {

constexpr u32 kShadowColour = 0x081018;
constexpr float kFitScale = 0.8f;

// Converts without the undefined behaviour of casting an out-of-range floating value to int. The
// negated comparison also catches NaN, which becomes the smallest int.
int saturated(double value) {
  if (!(value > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// Rounds to the nearest pixel for the widths that occur: 12 at scale 0.8 is 9.6 + 0.5, cut to 10.
// Drawing, fitting and wrapping share this, so a measured width agrees with the one text_scaled
// returns.
int scaled_width(int width, float scale) { return saturated(static_cast<float>(width) * scale + 0.5f); }

// Without the system font the text is drawn in the machine's fonts: a line of the stand-in
// em, scaled, with the same shadow and alpha rules as the caller.
void draw_stand_in(int x, int y, const std::string& s, float scale, const PgfPlot& shadow,
                   const PgfPlot& ink) {
  const int pixel_height = saturated(std::lround(kStandInPixelHeight * static_cast<double>(scale)));
  // The shadow goes first so that the ink covers it where they overlap; an empty callback means no
  // shadow.
  if (shadow) plot_service_text(s, x + 1, y + 1, pixel_height, shadow);
  plot_service_text(s, x, y, pixel_height, ink);
}

// The area-filtered mask of text_scaled, for output rows and columns within the clip.
struct ScaledMask {
  int rows = 0, columns = 0;      // the output's full size
  // Bounds are in output rows and columns, not canvas positions; values holds row m, column n at
  // (m - m0) * (n1 - n0) + (n - n0).
  int m0 = 0, m1 = 0, n0 = 0, n1 = 0;  // the part that can land on the canvas
  std::vector<float> values;     // (m1 - m0) x (n1 - n0)
};

// The text drawn at the font's own size into a coverage mask two columns and four rows larger.
struct TextMask {
  int text_width = 0;
  int width = 0, height = 0;
  std::vector<float> coverage;
};

// Runs the text twice: once with an empty callback only to learn the width that sizes the mask,
// then again to fill it. Glyph pixels that fall outside the mask are dropped by the callback.
TextMask rasterized(const PgfFont* font, const std::string& s) {
  TextMask out;
  out.text_width = draw_pgf_text(font, s, 0, 0, {});
  out.width = out.text_width + 2;
  out.height = pgf_text_height(font) + 4;
  out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0.0f);
  draw_pgf_text(font, s, 0, 0, text_scaled_plot(out.width, out.height, out.coverage));
  return out;
}

// The source cells under output cells from..to-1 along one axis, each `step` wide: cell k's
// are first[k], first[k] + 1, ..., with overlaps overlap[start[k]] .. overlap[start[k + 1] - 1].
// Worked out once a call rather than once an output pixel.
struct Footprints {
  // start begins with a 0 and gains one entry per output cell, so it is always one longer than
  // first and start[k + 1] is valid for the last cell.
  std::vector<int> first;
  std::vector<std::size_t> start{0};
  std::vector<float> overlap;
};

// With scale 0.8 the step is 1.25, and output cell 1 spans 1.25 to 2.5: first is 1 and the
// overlaps are 0.75 with source cell 1 and 0.5 with cell 2, together one step. Source cells at or
// past size are left out, so an output cell beyond the mask gets an empty range. from must not be
// negative, since first is used as an index.
Footprints footprints(int from, int to, float step, int size) {
  Footprints out;
  for (int k = from; k < to; ++k) {
    const float begin = static_cast<float>(k) * step, end = begin + step;
    const int first = saturated(std::trunc(begin));
    out.first.push_back(first);
    for (int c = first; c < std::min(saturated(std::ceil(end)), size); ++c) {
      out.overlap.push_back(std::min(static_cast<float>(c + 1), end) - std::max(static_cast<float>(c), begin));
    }
    out.start.push_back(out.overlap.size());
  }
  return out;
}

// The mask for drawing at (x, y) and at origins up to `before` pixels left and up of it and
// `after` pixels right and down (a shadow lands one further right and down, an outline one
// every way): each value depends on its row and column only, so one mask serves them all.
ScaledMask resample(const TextMask& text, float scale, int x, int y, int before, int after) {
  const std::vector<float>& mask = text.coverage;
  const int width = text.width, height = text.height;
  ScaledMask out;
  out.rows = saturated(std::ceil(static_cast<float>(height) * scale));
  out.columns = saturated(std::ceil(static_cast<float>(width) * scale));
  // A draw moved down by `after` brings rows into view that the base origin leaves above the
  // canvas: with y = -10 and after = 1, row 9 lands on canvas row 0, so m0 is 9. In the same way
  // `before` extends the far end for draws moved up or left.
  out.m0 = static_cast<int>(std::clamp<long>(-static_cast<long>(y) - after, 0, out.rows));
  out.m1 = static_cast<int>(std::clamp<long>(static_cast<long>(Canvas::kHeight) - y + before, out.m0, out.rows));
  out.n0 = static_cast<int>(std::clamp<long>(-static_cast<long>(x) - after, 0, out.columns));
  out.n1 = static_cast<int>(std::clamp<long>(static_cast<long>(Canvas::kWidth) - x + before, out.n0, out.columns));
  out.values.assign(static_cast<std::size_t>(out.m1 - out.m0) * static_cast<std::size_t>(out.n1 - out.n0), 0.0f);
  const float step = 1.0f / scale;
  const Footprints rows = footprints(out.m0, out.m1, step, height);
  const Footprints columns = footprints(out.n0, out.n1, step, width);
  float* value = out.values.data();
  for (std::size_t m = 0; m + 1 < rows.start.size(); ++m) {
    for (std::size_t n = 0; n + 1 < columns.start.size(); ++n) {
      float sum = 0.0f;
      for (std::size_t i = rows.start[m]; i < rows.start[m + 1]; ++i) {
        // Overlaps are stored one after another, so the distance from the cell's start entry is
        // also the distance from its first source row; columns below work the same way.
        const float* source = mask.data() + static_cast<std::size_t>(rows.first[m] + static_cast<int>(i - rows.start[m])) * width;
        const float overlap_y = rows.overlap[i];
        for (std::size_t k = columns.start[n]; k < columns.start[n + 1]; ++k) {
          sum += source[columns.first[n] + static_cast<int>(k - columns.start[n])] * columns.overlap[k] * overlap_y;
        }
      }
      *value++ = std::min(sum / (step * step), 1.0f);
    }
  }
  return out;
}

// Expects rgb with a clear top byte, since the alpha is combined into it by OR, and a strength of
// at most 255. Strength 191 at coverage 0.5 gives alpha 95. The origin may differ from the one
// given to resample only by the margins passed there.
void blend_scaled(Canvas& canvas, const ScaledMask& mask, int x, int y, double strength, u32 rgb) {
  const int stride = mask.n1 - mask.n0;
  for (int m = mask.m0; m < mask.m1; ++m) {
    for (int n = mask.n0; n < mask.n1; ++n) {
      const float v = mask.values[static_cast<std::size_t>(m - mask.m0) * stride + (n - mask.n0)];
      if (!(v > 0.0f)) continue;
      const u32 alpha = static_cast<u32>(strength * v);
      if (alpha != 0) canvas_blend_pixel(canvas, x + n, y + m, alpha << 24 | rgb);
    }
  }
}

// A carriage return is not a separator and stays part of its word.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n'; }

int wrapped_width(const std::string& s, float scale) { return scaled_width(text_width(s), scale); }

}  // namespace

// The callback holds a reference to the canvas, so it must not outlive it. Coverage has to lie in
// 0 to 255, as it becomes the alpha byte directly.
PgfPlot text_plot(Canvas& canvas, u32 colour) {
  return [&canvas, colour](int x, int y, int coverage) {
    canvas_blend_pixel(canvas, x, y, static_cast<u32>(coverage) << 24 | (colour & 0xFFFFFF));
  };
}

PgfPlot text_shadow_plot(Canvas& canvas) {
  return [&canvas](int x, int y, int coverage) {
    canvas_blend_pixel(canvas, x, y, (static_cast<u32>(coverage) * 3 / 4) << 24 | kShadowColour);
  };
}

// The mask is held by reference and must already have width * height cells when the callback runs.
PgfPlot text_scaled_plot(int width, int height, std::vector<float>& mask) {
  return [width, height, &mask](int x, int y, int coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    float& cell = mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    // The larger value is kept rather than a sum, so glyphs that overlap cannot raise a cell above
    // full coverage.
    cell = std::max(cell, static_cast<float>(coverage) / 255.0f);
  };
}

int text(Canvas& canvas, int x, int y, const std::string& s, u32 colour, bool shadow) {
  const PgfFont* font = canvas_pgf_font();
  if (font == nullptr) {
    draw_stand_in(x, y, s, 1.0f, shadow ? text_shadow_plot(canvas) : PgfPlot{}, text_plot(canvas, colour));
    return 0;
  }
  if (shadow) draw_pgf_text(font, s, x + 1, y + 1, text_shadow_plot(canvas));
  return draw_pgf_text(font, s, x, y, text_plot(canvas, colour));
}

int text_scaled(Canvas& canvas, int x, int y, const std::string& s, u32 colour, float scale, bool shadow) {
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (!(scale > 0.0f)) return 0;
  const u32 rgb = colour & 0xFFFFFF;
  const double strength = colour >> 24;
  const PgfFont* font = canvas_pgf_font();
  if (font == nullptr) {
    const PgfPlot shadow_plot = [&canvas](int px, int py, int coverage) {
      // 191 is 255 * 3 / 4, so a fully covered shadow pixel has the same alpha here, in the mask
      // path below and in text_shadow_plot.
      canvas_blend_pixel(canvas, px, py, static_cast<u32>(191.0 * coverage / 255) << 24 | kShadowColour);
    };
    const PgfPlot ink = [&canvas, rgb, strength](int px, int py, int coverage) {
      canvas_blend_pixel(canvas, px, py, static_cast<u32>(strength * coverage / 255) << 24 | rgb);
    };
    draw_stand_in(x, y, s, scale, shadow ? shadow_plot : PgfPlot{}, ink);
    return 0;
  }
  const TextMask text = rasterized(font, s);
  // The one-pixel margin is asked for only with a shadow, whose draw at (x + 1, y + 1) can show a
  // row and column that the ink's origin leaves off the canvas.
  const ScaledMask scaled = resample(text, scale, x, y, 0, shadow ? 1 : 0);
  if (shadow) blend_scaled(canvas, scaled, x + 1, y + 1, 191.0, kShadowColour);
  blend_scaled(canvas, scaled, x, y, strength, rgb);
  return scaled_width(text.text_width, scale);
}

int text_centered(Canvas& canvas, int x, int y, const std::string& s, u32 colour, bool shadow) {
  return text(canvas, x - text_width(s) / 2, y, s, colour, shadow);
}

int text_width(const std::string& s) { return draw_pgf_text(canvas_pgf_font(), s, 0, 0, {}); }

// The scaled measure assumes drawing at kFitScale; text drawn at a larger scale can exceed
// max_width although it was reported to fit.
std::string fit_text(const std::string& s, int max_width, bool scaled) {
  return fit_by_steps(s, max_width, [scaled](const std::string& candidate) {
    const int width = text_width(candidate);
    return scaled ? scaled_width(width, kFitScale) : width;
  });
}

// The outline is drawn opaque whatever the colour's alpha, which applies to the letters alone. The
// coloured draw must come last, or the white copies would cover it.
void draw_outlined_text(Canvas& canvas, int x, int y, const std::string& s, u32 colour, float scale) {
  constexpr int kAround[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  const PgfFont* font = canvas_pgf_font();
  if (font == nullptr) {
    for (const auto& offset : kAround) text_scaled(canvas, x + offset[0], y + offset[1], s, 0xFFFFFFFF, scale, false);
    text_scaled(canvas, x, y, s, colour, scale, false);
    return;
  }
  if (!(scale > 0.0f)) return;
  // The five draws of one mask: white one pixel around, then the text in its colour.
  const ScaledMask scaled = resample(rasterized(font, s), scale, x, y, 1, 1);
  for (const auto& offset : kAround) blend_scaled(canvas, scaled, x + offset[0], y + offset[1], 255.0, 0xFFFFFF);
  blend_scaled(canvas, scaled, x, y, colour >> 24, colour & 0xFFFFFF);
}

// Line feeds count as ordinary gaps and force no break, and each run between words on a line
// becomes one space: "a  b\nc" gives "a b c" if that fits.
std::vector<std::string> wrap_text(const std::string& s, int max_width, float scale) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t at = 0; at < s.size();) {
    while (at < s.size() && is_space(s[at])) ++at;
    const std::size_t start = at;
    while (at < s.size() && !is_space(s[at])) ++at;
    // Reached with nothing left but trailing separators, or with a blank text, so no empty word is
    // added.
    if (start == at) break;
    const std::string word = s.substr(start, at - start);
    // The first word of a line is taken without measuring, which is how an overlong word ends up
    // whole on its own line.
    if (line.empty()) {
      line = word;
      continue;
    }
    std::string candidate = line + " " + word;
    if (wrapped_width(candidate, scale) > max_width) {
      lines.push_back(std::move(line));
      line = word;
    } else {
      line = std::move(candidate);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> wrap_text_breaking_words(const std::string& s, int max_width, float scale) {
  std::vector<std::string> result;
  // A line that comes back too wide is a single word, because wrap_text joins words only when the
  // result fits. What is left of a cut word ends its own line; the next word is not joined to it.
  for (const std::string& line : wrap_text(s, max_width, scale)) {
    if (wrapped_width(line, scale) <= max_width) {
      result.push_back(line);
      continue;
    }
    std::string piece;
    for (std::size_t at = 0; at < line.size();) {
      std::size_t end = at + 1;
      while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
      const std::string character = line.substr(at, end - at);
      at = end;
      // An empty piece takes its character even when that alone is too wide, so no empty lines are
      // produced and every character is kept.
      if (!piece.empty() && wrapped_width(piece + character, scale) > max_width) {
        result.push_back(std::move(piece));
        piece.clear();
      }
      piece += character;
    }
    if (!piece.empty()) result.push_back(std::move(piece));
  }
  return result;
}

// Returns empty at the first bad sequence, dropping what was already converted, so a caller cannot
// tell invalid input from an empty string by the result alone.
std::u16string utf8_to_wide(const std::string& s) {
  std::u16string wide;
  // Enough for the whole result, since no sequence yields more units than it has bytes.
  wide.reserve(s.size());
  for (std::size_t at = 0; at < s.size();) {
    const auto lead = static_cast<unsigned char>(s[at]);
    std::size_t extra;
    u32 code, least;
    if (lead < 0x80) extra = 0, code = lead, least = 0;
    else if (lead >= 0xC2 && lead < 0xE0) extra = 1, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead < 0xF0) extra = 2, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead < 0xF5) extra = 3, code = lead & 0x07, least = 0x10000;
    else return {};
    // Checked before the continuation bytes are read; at is below the size here, so the
    // subtraction cannot wrap.
    if (extra > s.size() - at - 1) return {};
    for (std::size_t i = 1; i <= extra; ++i) {
      const auto next = static_cast<unsigned char>(s[at + i]);
      if ((next & 0xC0) != 0x80) return {};
      // Each continuation byte adds six bits: E2 80 A6 starts as 2, becomes 0x80 and ends as
      // 0x2026.
      code = code << 6 | (next & 0x3F);
    }
    // least is the smallest code point that needs this sequence length, so a smaller result is an
    // overlong form, such as E0 80 80.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return {};
    if (code >= 0x10000) {
      // Splits the 20 bits above 0x10000 into a surrogate pair: 0x1F600 leaves 0xF600, giving
      // 0xD83D and 0xDE00.
      wide.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      wide.push_back(static_cast<char16_t>(code));
    }
    at += extra + 1;
  }
  return wide;
}

}  // namespace talvok
