/*
 * Does the pixel arithmetic of resizing: sample_bilinear blends four texels into floats, and
 * pack_rgba rounds such a colour into one word with R in the low byte.
 */
#include "pictures/picture_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace talvok {

Rgba sample_bilinear(const kelprun::u32* pixels, int width, int height, float x, float y) {
  const float fx = x - 0.5f, fy = y - 0.5f;
  // Rounding down keeps tx and ty within 0 to 1 left of the first centre: fx = -0.25 gives x0 = -1
  // and tx = 0.75.
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  float alpha = 0;
  std::array<float, 3> colour{};
  for (int k = 0; k < 4; ++k) {
    const int cx = std::clamp(x0 + (k & 1), 0, width - 1), cy = std::clamp(y0 + (k >> 1), 0, height - 1);
    const float weight = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
    const kelprun::u32 p = pixels[static_cast<std::size_t>(cy) * width + cx];
    // Weighting by alpha keeps hidden colours out: opaque red beside transparent green, half each,
    // gives full red at alpha 127.5.
    const float a = static_cast<float>(p >> 24) * weight;
    alpha += a;
    for (int c = 0; c < 3; ++c) colour[c] += static_cast<float>(p >> (8 * c) & 0xFF) * a;
  }
  if (alpha <= 0.001f) return {0, 0, 0, 0};
  return {colour[0] / alpha, colour[1] / alpha, colour[2] / alpha, alpha};
}

kelprun::u32 pack_rgba(const Rgba& colour) {
  kelprun::u32 pixel = 0;
  for (int c = 0; c < 4; ++c) {
    pixel |= static_cast<kelprun::u32>(std::clamp(colour[c], 0.0f, 255.0f) + 0.5f) << (8 * c);
  }
  return pixel;
}

}  // namespace talvok
