#include "talvok/overlay/hud_text.h"

#include <algorithm>
#include <cmath>

#include "talvok/font/host_text.h"
#include "text/hud_text_state.h"

namespace talvok {
namespace {

using kelprun::u8;

constexpr std::size_t kMaskLimit = 512;
constexpr int kCapThreshold = 96;
constexpr u32 kShadowColour = 0x050810;

// The capital H's inked rows, measured once; false while the font draws nothing.
bool measure_capitals(HudTextState& state) {
  if (state.cap_top >= 0) return true;
  int first = -1, last = -1;
  draw_pgf_text(hud_text_font(), "H", 0, 0, [&](int, int y, int coverage) {
    if (coverage <= kCapThreshold) return;
    first = first < 0 ? y : std::min(first, y);
    last = std::max(last, y);
  });
  if (first < 0) return false;
  state.cap_top = first;
  state.cap_height = last - first + 1;
  return true;
}

GlyphMask& mask_of(HudTextState& state, const std::string& text) {
  if (const auto found = state.masks.find(text); found != state.masks.end()) return found->second;
  if (state.masks.size() >= kMaskLimit) state.masks.clear();
  const PgfFont* font = hud_text_font();
  GlyphMask mask;
  mask.width = draw_pgf_text(font, text, 0, 0, {}) + 2;
  mask.height = pgf_text_height(font) + 6;
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
  draw_pgf_text(font, text, 0, 0, [&mask](int x, int y, int coverage) {
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) return;
    u8& cell = mask.coverage[static_cast<std::size_t>(y) * mask.width + x];
    cell = std::max<u8>(cell, static_cast<u8>(std::min(coverage, 255)));
  });
  return state.masks.emplace(text, std::move(mask)).first->second;
}

// The source cells [first, end) that one output cell covers along an axis, and where their
// shares of it start in the axis's list of shares.
struct AxisCover {
  int first = 0;
  int end = 0;
  std::size_t share = 0;
};

// Output cell i of an axis scaled by s covers the source interval [i / s, (i + 1) / s): the cells
// it meets and the length of each overlap, worked out once an axis rather than once a pixel.
void cover_axis(int out_size, int source_size, double s, std::vector<AxisCover>& covers, std::vector<double>& shares) {
  covers.resize(static_cast<std::size_t>(out_size));
  shares.clear();
  for (int i = 0; i < out_size; ++i) {
    const double a = i / s, b = (i + 1) / s;
    AxisCover& cover = covers[static_cast<std::size_t>(i)];
    cover = {static_cast<int>(a), std::min(static_cast<int>(std::ceil(b)), source_size), shares.size()};
    for (int c = cover.first; c < cover.end; ++c) shares.push_back(std::min<double>(c + 1, b) - std::max<double>(c, a));
  }
}

// Whether each of `count` lines holds ink, a line being `length` cells `step` apart starting
// `stride` after the last one's start.
std::vector<bool> inked_lines(const std::vector<u8>& coverage, int count, int length, std::size_t stride,
                              std::size_t step) {
  std::vector<bool> inked(static_cast<std::size_t>(count), false);
  for (int line = 0; line < count; ++line) {
    for (int k = 0; k < length && !inked[line]; ++k) inked[line] = coverage[line * stride + k * step] != 0;
  }
  return inked;
}

// Whether any of the lines [first, end) holds ink.
bool any_inked(const std::vector<bool>& inked, int first, int end) {
  for (int line = first; line < end; ++line) {
    if (inked[line]) return true;
  }
  return false;
}

// The mask resampled by s: each output pixel is the area-weighted mean of the source square
// [i / s, (i + 1) / s) x [j / s, (j + 1) / s) it covers; its shadow three quarters of that.
// Output rows and columns whose source rows or columns hold no ink stay 0 unvisited.
void scale_mask(const GlyphMask& mask, double s, ScaledMask& out) {
  const int width = out.width = static_cast<int>(std::ceil(mask.width * s));
  const int height = out.height = static_cast<int>(std::ceil(mask.height * s));
  out.coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  out.shadow.assign(out.coverage.size(), 0);
  std::vector<AxisCover> columns, rows;
  std::vector<double> column_shares, row_shares;
  cover_axis(width, mask.width, s, columns, column_shares);
  cover_axis(height, mask.height, s, rows, row_shares);
  const std::size_t w = static_cast<std::size_t>(mask.width);
  const std::vector<bool> inked_rows = inked_lines(mask.coverage, mask.height, mask.width, w, 1);
  const std::vector<bool> inked_columns = inked_lines(mask.coverage, mask.width, mask.height, 1, w);
  std::vector<bool> column_due(static_cast<std::size_t>(width));
  for (int i = 0; i < width; ++i) column_due[i] = any_inked(inked_columns, columns[i].first, columns[i].end);
  const double area = (1 / s) * (1 / s);
  out.inked_top = height;
  out.inked_bottom = 0;
  for (int j = 0; j < height; ++j) {
    const AxisCover& down = rows[static_cast<std::size_t>(j)];
    if (!any_inked(inked_rows, down.first, down.end)) continue;
    for (int i = 0; i < width; ++i) {
      if (!column_due[i]) continue;
      const AxisCover& across = columns[static_cast<std::size_t>(i)];
      const double* dx = column_shares.data() + across.share;
      double sum = 0;
      for (int r = down.first; r < down.end; ++r) {
        const double dy = row_shares[down.share + static_cast<std::size_t>(r - down.first)];
        const u8* row = mask.coverage.data() + static_cast<std::size_t>(r) * w;
        // Clear cells add an exact 0: no test, so glyph edges cost no mispredicted branches.
        for (int c = across.first; c < across.end; ++c) sum += row[c] * dy * dx[c - across.first];
      }
      const u8 c = static_cast<u8>(std::min(static_cast<int>(sum / area + 0.5), 255));
      if (c == 0) continue;
      out.inked_top = std::min(out.inked_top, j);
      out.inked_bottom = j + 1;
      const std::size_t at = static_cast<std::size_t>(j) * width + i;
      out.coverage[at] = c;
      out.shadow[at] = static_cast<u8>(3 * c >> 2);
    }
  }
}

// The mask grown by r on every side, each pixel the largest coverage within the disc
// dx^2 + dy^2 <= r (r + 1) around it.
void dilate(const std::vector<u8>& mask, int width, int height, int r, std::vector<u8>& out) {
  const int w = width + 2 * r, h = height + 2 * r;
  out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const u8 c = mask[static_cast<std::size_t>(y) * width + x];
      if (c == 0) continue;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          if (dx * dx + dy * dy > r * (r + 1)) continue;
          u8& cell = out[static_cast<std::size_t>(y + r + dy) * w + x + r + dx];
          cell = std::max(cell, c);
        }
      }
    }
  }
}

ScaledMask& scaled_of(GlyphMask& mask, int size, double scale) {
  if (const auto found = mask.scaled.find(size); found != mask.scaled.end()) return found->second;
  ScaledMask out;
  scale_mask(mask, scale, out);
  return mask.scaled.emplace(size, std::move(out)).first->second;
}

}  // namespace

int hud_text_drawn(const OverlaySurface& s, int x, int y, const std::string& text, u32 colour, int size, bool bold,
                   u32 outline_colour, int outline) {
  HudTextState& state = hud_text_state();
  if (!measure_capitals(state)) return hud_text_raster(s, x, y, text, colour, size, bold);
  if (text.empty()) return 0;
  GlyphMask& mask = mask_of(state, text);
  const double scale = size * 0.7 / state.cap_height;
  const int result = static_cast<int>((mask.width - 2) * scale + 0.5);
  if (s.pixels == nullptr) return result;
  ScaledMask& scaled = scaled_of(mask, size, scale);
  const int width = scaled.width, height = scaled.height, rows = scaled.inked_bottom - scaled.inked_top;
  if (rows <= 0) return result;
  // Only the inked rows are blended and marked; `top` is the first of them.
  const int top = y + static_cast<int>(size * 0.12 + 0.5) - static_cast<int>(state.cap_top * scale + 0.5) +
                  scaled.inked_top;
  const std::size_t skipped = static_cast<std::size_t>(scaled.inked_top) * width;
  if (outline > 0) {
    if (scaled.outline != outline) {
      dilate(scaled.coverage, width, height, outline, scaled.outlined);
      scaled.outline = outline;
    }
    // The outline's rows are the inked ones grown by `outline` either way.
    const int outlined_width = width + 2 * outline;
    blend_coverage(s.pixels, s.width, s.height,
                   scaled.outlined.data() + static_cast<std::size_t>(scaled.inked_top) * outlined_width, outlined_width,
                   rows + 2 * outline, x - outline, top - outline, outline_colour);
    s.mark(x - outline, top - outline, x + width + outline, top + rows + outline);
  } else {
    const int offset = std::max(1, static_cast<int>(scale * 0.8 + 0.5));
    blend_coverage(s.pixels, s.width, s.height, scaled.shadow.data() + skipped, width, rows, x + offset, top + offset,
                   kShadowColour);
    s.mark(x, top, x + width + offset, top + rows + offset);
  }
  blend_coverage(s.pixels, s.width, s.height, scaled.coverage.data() + skipped, width, rows, x, top, colour);
  return result;
}

}  // namespace talvok
