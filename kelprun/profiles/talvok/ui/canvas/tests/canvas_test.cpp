// The canvas, its blending rule and the shape primitives, on hand-worked values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "canvas_pixels.h"
#include "talvok/canvas/canvas.h"

namespace talvok {
namespace {

using testing::at;
using testing::changed;

TEST(Canvas, StartsOpaqueBlackAlignedAndExportsWithoutAlpha) {
  Canvas canvas;
  ASSERT_EQ(canvas.pixels.size(), 130560u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(canvas.pixels.data()) % 32, 0u);
  EXPECT_EQ(changed(canvas), 0);
  std::vector<u32> out{1, 2, 3};
  canvas_export(canvas, out);
  EXPECT_EQ(out, std::vector<u32>(130560, 0u));
  canvas_blend_pixel(canvas, 3, 2, 0xFF123456);
  canvas_export(canvas, out);
  EXPECT_EQ(out[2 * 480 + 3], 0x123456u);
}

struct BlendCase {
  const char* name;
  u32 under, colour, result;
};

TEST(Canvas, BlendRule) {
  const BlendCase cases[] = {
      {"alpha 0 leaves the pixel", 0xFF102030, 0x00FFFFFF, 0xFF102030},
      {"alpha 255 stores exactly", 0xFF102030, 0xFFABCDEF, 0xFFABCDEF},
      {"white at 128 over black is 128", 0xFF000000, 0x80FFFFFF, 0xFF808080},
      {"rounding per channel", 0xFF0A1420, 0x40C86432, (0xFFu << 24) | ((200 * 64 + 10 * 191 + 127) / 255) << 16 |
                                                        ((100 * 64 + 20 * 191 + 127) / 255) << 8 |
                                                        ((50 * 64 + 32 * 191 + 127) / 255)},
      {"alpha 1 rounds to the nearest", 0xFF7F7F7F, 0x01FFFFFF, 0xFF808080},
      {"the rounding term is 127, not 128", 0xFF000000, 0x017F7F7F, 0xFF000000},
  };
  for (const BlendCase& c : cases) {
    Canvas canvas;
    canvas.pixels[0] = c.under;
    canvas_blend_pixel(canvas, 0, 0, c.colour);
    EXPECT_EQ(canvas.pixels[0], c.result) << c.name;
    // The row fill works the products out once per row; it must give the same pixels.
    Canvas filled;
    std::fill(filled.pixels.begin(), filled.pixels.begin() + 8, c.under);
    canvas_fill_rect(filled, 0, 0, 8, 1, c.colour);
    EXPECT_EQ(filled.pixels[7], c.result) << c.name << " (fill)";
  }
  Canvas canvas;
  for (auto [x, y] : {std::pair{-1, 0}, {480, 0}, {0, -1}, {0, 272}}) canvas_blend_pixel(canvas, x, y, 0xFFFFFFFF);
  EXPECT_EQ(changed(canvas), 0);
}

// Every alpha, source and destination value, in each channel (the fast blend mixes red and
// blue in one word and divides by shifts).
TEST(Canvas, BlendRuleHoldsForEveryValue) {
  Canvas canvas;
  const auto rule = [](u32 c, u32 d, u32 a) { return (c * a + d * (255 - a) + 127) / 255; };
  for (u32 a = 1; a < 255; ++a) {
    for (u32 c = 0; c < 256; ++c) {
      for (u32 d = 0; d < 256; ++d) {
        const u32 c2 = 255 - c, c3 = c ^ 0x55, d2 = d ^ 0xAA, d3 = 255 - d;
        canvas.pixels[0] = 0xFF000000u | d << 16 | d2 << 8 | d3;
        canvas_blend_pixel(canvas, 0, 0, a << 24 | c << 16 | c2 << 8 | c3);
        const u32 expected = 0xFF000000u | rule(c, d, a) << 16 | rule(c2, d2, a) << 8 | rule(c3, d3, a);
        if (canvas.pixels[0] != expected) {
          FAIL() << "alpha " << a << " colour " << c << " under " << d << ": " << std::hex << canvas.pixels[0];
        }
      }
    }
  }
}

TEST(Canvas, FillRectClipsAndBlends) {
  Canvas corner;
  canvas_fill_rect(corner, -5, -5, 10, 10, 0xFFFFFFFF);
  EXPECT_EQ(changed(corner), 25);
  EXPECT_EQ(at(corner, 4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(at(corner, 5, 4), 0xFF000000u);

  struct Case {
    const char* name;
    int x, y, w, h;
    int count;
  } cases[] = {
      {"zero width", 10, 10, 0, 5, 0},       {"negative height", 10, 10, 5, -1, 0},
      {"past the right", 478, 0, 100, 2, 4}, {"the whole screen and more", -100, -100, 1000, 1000, 130560},
      {"wholly outside", 480, 0, 5, 5, 0},   {"huge sizes do not wrap", 100, 100, 0x7FFFFFFF, 0x7FFFFFFF, 380 * 172},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas_fill_rect(canvas, c.x, c.y, c.w, c.h, 0xFF00FF00);
    EXPECT_EQ(changed(canvas), c.count) << c.name;
  }
  // Translucent fills use the blending rule on every pixel.
  Canvas dim;
  canvas_fill_rect(dim, 0, 0, 480, 272, 0xFFC8C8C8);
  canvas_fill_rect(dim, 0, 0, 480, 272, 0x8C000000);
  EXPECT_EQ(at(dim, 479, 271), 0xFF000000u | 0x010101u * ((200 * 115 + 127) / 255));
}

TEST(Canvas, GradientRowsInterpolateEveryByte) {
  Canvas one;
  canvas_gradient_rect(one, 0, 0, 2, 1, 0xFF102030, 0xFFF0E0D0);
  EXPECT_EQ(at(one, 0, 0), 0xFF102030u);

  Canvas two;
  canvas_gradient_rect(two, 0, 0, 1, 2, 0xFF102030, 0xFFF0E0D0);
  EXPECT_EQ(at(two, 0, 0), 0xFF102030u);
  EXPECT_EQ(at(two, 0, 1), 0xFFF0E0D0u);

  // Five rows: t = 0, 63, 127, 191, 255; the alpha byte runs from 0 to 255 too.
  Canvas five;
  canvas_gradient_rect(five, 10, -2, 3, 5, 0x00FF0000, 0xFFFF0000);
  const u32 t2 = 127, alpha2 = t2 * 255 / 255;
  EXPECT_EQ(at(five, 10, 0), 0xFF000000u | ((255 * alpha2 + 127) / 255) << 16);  // row i = 2
  const u32 t3 = 191;
  EXPECT_EQ(at(five, 12, 1), 0xFF000000u | ((255 * t3 + 127) / 255) << 16);
  EXPECT_EQ(at(five, 13, 1), 0xFF000000u);
  EXPECT_EQ(changed(five), 9);
}

TEST(Canvas, GlowFadesToNothingAtTheRadius) {
  Canvas zero;
  canvas_glow(zero, 100, 100, 0, 0xFFFFFFFF);
  canvas_glow(zero, 100, 100, -4, 0xFFFFFFFF);
  EXPECT_EQ(changed(zero), 0);

  Canvas glow;
  canvas_glow(glow, 10, 10, 4, 0xC8FF0000);
  EXPECT_EQ(at(glow, 10, 10), 0xFF000000u | ((255 * 200 + 127) / 255) << 16);  // d = 0: alpha 200
  // d = 2/4: alpha trunc(0.25 * 200) = 50.
  EXPECT_EQ(at(glow, 12, 10), 0xFF000000u | ((255 * 50 + 127) / 255) << 16);
  EXPECT_EQ(at(glow, 14, 10), 0xFF000000u);  // d = 1 is skipped
  EXPECT_EQ(at(glow, 13, 13), 0xFF000000u);  // past the circle
  // Only the pixels with d < 1 change: the circle of radius 4 holds 45 lattice points
  // strictly inside (49 with the rim, 4 of them on the axes at d = 1).
  EXPECT_EQ(changed(glow), 45);

  Canvas corner;
  canvas_glow(corner, 0, 0, 3, 0xFFFFFFFF);
  EXPECT_GT(changed(corner), 0);
  EXPECT_EQ(at(corner, 0, 0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace talvok
