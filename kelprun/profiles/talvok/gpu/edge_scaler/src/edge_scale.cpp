/*
 * Enlarges a picture pixel by pixel: edge_scale walks the rows of its band, and scale_pixel turns
 * one source pixel into its block. For that it first has corner judge the four corners from the
 * neighbours, then blends the target pixels beyond each cut. The steps share no state: they read
 * only the source and write only their own block, which is what lets bands run at once. The source
 * must not overlap the target, as later pixels still read their neighbours from it.
 */
#include "talvok/edge_scaler/edge_scale.h"

#include <algorithm>
#include <cmath>

namespace talvok {

namespace {

struct Channels {
  double a, r, g, b;
};

Channels channels(u32 p) {
  return {static_cast<double>(p >> 24), static_cast<double>((p >> 16) & 255), static_cast<double>((p >> 8) & 255),
          static_cast<double>(p & 255)};
}

// The difference of two colours in brightness and the two colour axes (0 to about 255).
double difference(u32 p, u32 q, EdgeFormat format, double luminance_weight) {
  const Channels a = channels(p), b = channels(q);
  const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  // The weights are those of BT.709 luma. Each colour axis is divided so that it reaches half the
  // channel range: pure blue against black has y = 18.4 and blue = 0.5 * (255 - 18.4) / 0.9278 =
  // 127.5.
  const double y = 0.2126 * dr + 0.7152 * dg + 0.0722 * db;
  const double blue = 0.5 * (db - y) / (1 - 0.0722);
  const double red = 0.5 * (dr - y) / (1 - 0.2126);
  const double colour = std::sqrt(luminance_weight * y * luminance_weight * y + blue * blue + red * red);
  // Alpha is added in full, so the same colour opaque and fully clear differs by 255.
  return format == EdgeFormat::argb ? colour + std::abs(a.a - b.a) : colour;
}

u32 channel(u32 p, int shift) { return (p >> shift) & 255; }

// p toward q by t (0 to 1), each channel rounded; alpha kept unless it takes part.
u32 blend(u32 p, u32 q, double t, EdgeFormat format) {
  u32 out = format == EdgeFormat::argb ? 0 : p & 0xFF000000;
  for (int shift = 0; shift < 32; shift += 8) {
    if (shift == 24 && format != EdgeFormat::argb) break;
    const double a = static_cast<double>(channel(p, shift)), b = static_cast<double>(channel(q, shift));
    // With t from 0 to 1 the result stays between two bytes, so it needs no mask before the shift.
    out |= static_cast<u32>(std::lround(a + (b - a) * t)) << shift;
  }
  return out;
}

u32 average(u32 p, u32 q) {
  u32 out = 0;
  // Halves round up: 10 and 11 give 11.
  for (int shift = 0; shift < 32; shift += 8) out |= ((channel(p, shift) + channel(q, shift) + 1) / 2) << shift;
  return out;
}

// How one corner of a pixel is cut: the colour across the edge and the most it blends in (0:
// the corner is not cut).
struct Corner {
  u32 across = 0;
  double strength = 0;
};

Corner corner(u32 p, u32 side_x, u32 side_y, u32 diagonal, EdgeFormat format, const EdgeConfig& c) {
  if (side_x == p || side_y == p) return {};  // the pixel goes on along a side: no edge here
  const double sides = difference(side_x, side_y, format, c.luminance_weight);
  if (sides >= c.equal_tolerance) return {};
  // The weaker of the two differences counts, so both sides must be unlike the pixel for the
  // corner to be cut.
  const double edge = std::min(difference(p, side_x, format, c.luminance_weight),
                               difference(p, side_y, format, c.luminance_weight));
  if (edge < c.equal_tolerance) return {};
  // With the default numbers a pixel that is alike its diagonal neighbour keeps this corner unless
  // the edge is at least 2.2 * 30 = 66.
  if (difference(p, diagonal, format, c.luminance_weight) < c.equal_tolerance &&
      edge < c.steep_ratio * c.equal_tolerance) {
    return {};
  }
  // At the default ratio, sides that differ by 10 need an edge of 36 for a full cut. Identical
  // sides give 0 on the right, so their cut is always full.
  return {average(side_x, side_y), edge >= c.dominant_ratio * sides ? 1.0 : 0.5};
}

// Places outside the picture repeat the border pixel. At x = 0 the left neighbour is therefore the
// pixel itself, which corner takes as no edge, so corners on the picture's rim are never cut.
u32 at(const u32* source, int width, int height, int x, int y) {
  return source[static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(std::clamp(x, 0, width - 1))];
}

void scale_pixel(int factor, const u32* source, u32* target, int width, int height, int x, int y, EdgeFormat format,
                 const EdgeConfig& c) {
  const u32 p = at(source, width, height, x, y);
  Corner corners[2][2];  // [bottom][right]
  for (int sy = 0; sy < 2; ++sy) {
    for (int sx = 0; sx < 2; ++sx) {
      const int dx = sx * 2 - 1, dy = sy * 2 - 1;
      corners[sy][sx] = corner(p, at(source, width, height, x + dx, y), at(source, width, height, x, y + dy),
                               at(source, width, height, x + dx, y + dy), format, c);
    }
  }
  const std::size_t row_length = static_cast<std::size_t>(width) * static_cast<std::size_t>(factor);
  for (int j = 0; j < factor; ++j) {
    u32* row = target + (static_cast<std::size_t>(y) * static_cast<std::size_t>(factor) + static_cast<std::size_t>(j)) *
                            row_length +
               static_cast<std::size_t>(x) * static_cast<std::size_t>(factor);
    // The target pixel's centre within the block, from -0.5 to 0.5: -0.25 and 0.25 for factor 2.
    // An odd factor has a middle at 0, which goes with the top or left corner, but without a bias
    // it never lies beyond the line.
    const double v = (j + 0.5) / factor - 0.5;
    for (int i = 0; i < factor; ++i) {
      const double u = (i + 0.5) / factor - 0.5;
      const Corner& k = corners[v > 0][u > 0];
      row[i] = p;
      if (k.strength == 0) continue;
      // Beyond the line through the two sides' middles, softened over one target pixel.
      const double beyond = (std::abs(u) + std::abs(v) - 0.5 - c.edge_bias) * factor + 0.5;
      // For factor 2 a corner pixel has u = v = 0.25, so beyond is 0.5 and a full cut blends it
      // half. For factor 3 it has 1/3 each, beyond is 1, and it takes the whole colour across.
      const double t = std::clamp(beyond, 0.0, 1.0) * k.strength;
      if (t > 0) row[i] = blend(p, k.across, t, format);
    }
  }
}

}  // namespace

void edge_scale(int factor, const u32* source, u32* target, int width, int height, EdgeFormat format,
                const EdgeConfig& config, int first_row, int last_row) {
  if (factor < 2 || factor > 6 || width < 1 || height < 1) return;
  // The band is cut to the picture's rows, so a last band that reaches past the end is harmless
  // and an empty one writes nothing. Source and target are always the whole pictures, not the
  // band's part: rows are counted from the top, and the neighbours just outside the band are read
  // as well.
  for (int y = std::max(first_row, 0); y < std::min(last_row, height); ++y) {
    for (int x = 0; x < width; ++x) scale_pixel(factor, source, target, width, height, x, y, format, config);
  }
}

}  // namespace talvok
