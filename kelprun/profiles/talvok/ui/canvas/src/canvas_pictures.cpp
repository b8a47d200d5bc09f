#include "talvok/canvas/canvas_pictures.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "picture_rows.h"

namespace talvok {

namespace {

using kelprun::i64;
using kelprun::u64;

bool inside(const MenuPicture& picture, i64 x, i64 y) {
  return x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
         static_cast<u64>(y) * static_cast<u64>(picture.width) + static_cast<u64>(x) < picture.pixels.size();
}

u32 source_pixel(const MenuPicture& picture, i64 x, i64 y) {
  return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
}

u32 clamp_alpha(int alpha) { return static_cast<u32>(std::clamp(alpha, 0, 255)); }

// Destination offsets 0..size-1 whose canvas position lies within 0..limit-1.
struct Range {
  i64 begin, end;
};
Range on_canvas(i64 origin, i64 size, int limit) {
  return {std::clamp<i64>(-origin, 0, std::max<i64>(size, 0)), std::clamp<i64>(limit - origin, 0, std::max<i64>(size, 0))};
}

// The nine-slice's source offset for a destination offset i (plain stretch with border 0).
i64 slice_source(i64 i, i64 size, i64 source_size, i64 border) {
  if (i < border) return i;
  if (i >= size - border) return source_size - (size - i);
  i64 d = size - 2 * border;
  if (d < 2) d = 1;
  return border + (source_size - 2 * border) * (i - border) / d;
}

// Destination rows and columns drawn from the source row and column `source_y(i)` and
// `source_x(j)` give (nearest): each row's pixels gathered, those outside the picture clear,
// then blended as one run.
template <typename SourceRow, typename SourceColumn>
void draw_mapped(Canvas& canvas, const MenuPicture& picture, int dx, int dy, int dw, int dh, u32 alpha,
                 SourceRow source_y, SourceColumn source_x) {
  const Range rows = on_canvas(dy, dh, Canvas::kHeight), columns = on_canvas(dx, dw, Canvas::kWidth);
  if (columns.begin >= columns.end) return;
  // Each column's source column, worked out once rather than once a row.
  std::vector<i64> source_columns;
  source_columns.reserve(static_cast<std::size_t>(columns.end - columns.begin));
  for (i64 j = columns.begin; j < columns.end; ++j) source_columns.push_back(source_x(j));
  std::vector<u32> gathered(source_columns.size());
  for (i64 i = rows.begin; i < rows.end; ++i) {
    const i64 y = source_y(i);
    for (std::size_t k = 0; k < source_columns.size(); ++k) {
      // The picture may be smaller than the rectangle asked for: what lies outside is skipped.
      gathered[k] = inside(picture, source_columns[k], y) ? source_pixel(picture, source_columns[k], y) : 0;
    }
    blend_picture_row(canvas.pixels.data() + static_cast<std::size_t>((dy + i) * Canvas::kWidth + dx + columns.begin),
                      gathered.data(), gathered.size(), alpha);
  }
}

}  // namespace

void canvas_draw_picture(Canvas& canvas, const MenuPicture& picture, int sx, int sy, int sw, int sh, int dx,
                         int dy, int alpha) {
  if (!picture.loaded()) return;
  const u32 a = clamp_alpha(alpha);
  const Range rows = on_canvas(dy, sh, Canvas::kHeight), columns = on_canvas(dx, sw, Canvas::kWidth);
  const i64 stored = static_cast<i64>(picture.pixels.size());
  for (i64 j = rows.begin; j < rows.end; ++j) {
    const i64 y = sy + j;
    if (y < 0 || y >= picture.height) continue;
    // The columns whose source lies in the picture and in its pixels, worked out per row.
    const i64 row = y * picture.width + sx;
    const i64 first = std::max<i64>(columns.begin, -static_cast<i64>(sx));
    const i64 last = std::min<i64>({columns.end, picture.width - static_cast<i64>(sx), stored - row});
    if (first >= last) continue;
    const std::size_t out = static_cast<std::size_t>((dy + j) * Canvas::kWidth + dx + first);
    blend_picture_row(canvas.pixels.data() + out, picture.pixels.data() + (row + first),
                      static_cast<std::size_t>(last - first), a);
  }
}

void canvas_draw_picture_scaled(Canvas& canvas, const MenuPicture& picture, int sx, int sy, int sw, int sh,
                                int dx, int dy, int dw, int dh, int alpha) {
  if (!picture.loaded() || dw <= 0) return;
  const u64 a = clamp_alpha(alpha);
  const Range rows = on_canvas(dy, dh, Canvas::kHeight), columns = on_canvas(dx, dw, Canvas::kWidth);
  for (i64 j = rows.begin; j < rows.end; ++j) {
    const i64 y0 = sy + (j * sh) / dh;
    const i64 y1 = std::max<i64>(sy + ((j + 1) * sh) / dh, y0 + 1);
    for (i64 i = columns.begin; i < columns.end; ++i) {
      const i64 x0 = sx + (i * sw) / dw;
      const i64 x1 = std::max<i64>(sx + ((i + 1) * sw) / dw, x0 + 1);
      // Sums in 64 bits: a block of more than 66,052 opaque pixels overflows 32.
      u64 n = 0, s = 0, r = 0, g = 0, b = 0;
      for (i64 y = std::max<i64>(y0, 0); y < std::min<i64>(y1, picture.height); ++y) {
        for (i64 x = std::max<i64>(x0, 0); x < std::min<i64>(x1, picture.width); ++x) {
          if (!inside(picture, x, y)) continue;
          const u32 p = source_pixel(picture, x, y);
          const u64 pa = p >> 24;
          ++n;
          s += pa;
          r += ((p >> 16) & 0xFF) * pa;
          g += ((p >> 8) & 0xFF) * pa;
          b += (p & 0xFF) * pa;
        }
      }
      if (n == 0 || s == 0) continue;
      const u64 out_alpha = (s / n) * a / 255;
      const u32 colour = static_cast<u32>(out_alpha << 24 | (r / s) << 16 | (g / s) << 8 | (b / s));
      canvas_blend_pixel(canvas, static_cast<int>(dx + i), static_cast<int>(dy + j), colour);
    }
  }
}

// floor(n / d) for n <= 255 d as one multiplication, (n m) >> 48 with m = ceil(2^48 / d): exact
// while 255 d^2 < 2^48, so for boxes under a million pixels; a bigger box would need a picture
// of more than 10^11 pixels.
struct BoxDivider {
  u64 m = 0;
  explicit BoxDivider(u64 d) : m(((u64{1} << 48) + d - 1) / d) {}
  u32 operator()(u64 n) const { return static_cast<u32>(n * m >> 48); }
};

// The backdrop from a picture of exactly K times the canvas's size, the renderer's own scales:
// red and blue summed in the halves of one word (36 x 255 fits in 16 bits), divided by the
// constant K x K.
template <int K>
void from_picture_of_scale(Canvas& canvas, const u32* pixels) {
  constexpr u32 kArea = K * K;
  constexpr std::size_t kStride = static_cast<std::size_t>(Canvas::kWidth) * K;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    const u32* top = pixels + static_cast<std::size_t>(y) * K * kStride;
    u32* out = canvas.pixels.data() + static_cast<std::size_t>(y) * Canvas::kWidth;
    for (int x = 0; x < Canvas::kWidth; ++x) {
      u32 rb = 0, g = 0;
      for (int sy = 0; sy < K; ++sy) {
        const u32* row = top + sy * kStride + static_cast<std::size_t>(x) * K;
        for (int sx = 0; sx < K; ++sx) {
          rb += row[sx] & 0xFF00FF;
          g += row[sx] & 0xFF00;
        }
      }
      out[x] = 0xFF000000u | (rb >> 16) / kArea << 16 | ((g >> 8) / kArea) << 8 | (rb & 0xFFFF) / kArea;
    }
  }
}

// Whether the picture is K times the canvas for a K the renderer draws at, and the backdrop
// made from it if so.
template <int... K>
bool from_picture_of_any_scale(Canvas& canvas, const u32* pixels, int width, int height,
                               std::integer_sequence<int, K...>) {
  return ((width == Canvas::kWidth * K && height == Canvas::kHeight * K &&
           (from_picture_of_scale<K>(canvas, pixels), true)) ||
          ...);
}

void canvas_from_picture(Canvas& canvas, const u32* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  if (from_picture_of_any_scale(canvas, pixels, width, height, std::integer_sequence<int, 1, 2, 3, 4, 5, 6>{})) {
    return;
  }
  const i64 w = width, h = height;
  // Each canvas column's box of picture columns, worked out once rather than once a row.
  std::array<i64, Canvas::kWidth> x0{};
  std::array<i64, Canvas::kWidth> x1{};
  for (i64 x = 0; x < Canvas::kWidth; ++x) {
    x0[x] = x * w / Canvas::kWidth;
    x1[x] = std::max(x0[x] + 1, (x + 1) * w / Canvas::kWidth);
  }
  std::vector<BoxDivider> divide;  // each column's, for boxes `rows` high
  i64 rows = 0;
  for (i64 y = 0; y < Canvas::kHeight; ++y) {
    const i64 y0 = y * h / Canvas::kHeight;
    const i64 y1 = std::max(y0 + 1, (y + 1) * h / Canvas::kHeight);
    if (y1 - y0 != rows) {
      rows = y1 - y0;
      divide.clear();
      for (i64 x = 0; x < Canvas::kWidth; ++x) divide.emplace_back(static_cast<u64>(rows * (x1[x] - x0[x])));
    }
    u32* out = canvas.pixels.data() + static_cast<std::size_t>(y * Canvas::kWidth);
    for (i64 x = 0; x < Canvas::kWidth; ++x) {
      u64 r = 0, g = 0, b = 0;
      for (i64 sy = y0; sy < y1; ++sy) {
        const u32* row = pixels + sy * w;
        for (i64 sx = x0[x]; sx < x1[x]; ++sx) {
          const u32 p = row[sx];
          r += (p >> 16) & 0xFF;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
        }
      }
      const BoxDivider& d = divide[static_cast<std::size_t>(x)];
      out[x] = 0xFF000000u | d(r) << 16 | d(g) << 8 | d(b);
    }
  }
}

void draw_picture_slice(Canvas& canvas, const MenuPicture& picture, int sx, int sy, int sw, int sh, int border,
                        int dx, int dy, int dw, int dh, int alpha) {
  if (!picture.loaded() || dh <= 0) return;
  draw_mapped(
      canvas, picture, dx, dy, dw, dh, clamp_alpha(alpha), [&](i64 i) { return sy + slice_source(i, dh, sh, border); },
      [&](i64 j) { return sx + slice_source(j, dw, sw, border); });
}

void draw_picture_stretched(Canvas& canvas, const MenuPicture& picture, int sx, int sy, int sw, int sh, int dx,
                            int dy, int dw, int dh, int alpha) {
  if (!picture.loaded() || dw < 1 || dh < 1) return;
  draw_mapped(
      canvas, picture, dx, dy, dw, dh, clamp_alpha(alpha), [&](i64 i) { return sy + (i * sh) / dh; },
      [&](i64 j) { return sx + (j * sw) / dw; });
}

}  // namespace talvok
