// Picture draws: 1:1 copies, area averages, the backdrop, nine-slices, stretches and the
// particle field, on small pictures whose results are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "canvas_pixels.h"
#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/rising_particles.h"

namespace talvok {
namespace {

using testing::at;
using testing::changed;

// Pixel (x, y) = opaque, red x, green y, blue 7.
MenuPicture ramp(int width, int height, u32 alpha = 0xFF) {
  MenuPicture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.pixels.push_back(alpha << 24 | u32(x & 0xFF) << 16 | u32(y & 0xFF) << 8 | 7);
  }
  return picture;
}

TEST(CanvasPictures, CopyScalesAlphaAndSkipsWhatLiesOutside) {
  const MenuPicture picture = ramp(4, 3);
  Canvas copy;
  canvas_draw_picture(copy, picture, 0, 0, 4, 3, 10, 20, 255);
  EXPECT_EQ(at(copy, 13, 22), 0xFF030207u);
  EXPECT_EQ(changed(copy), 12);

  // A region reaching past the picture and off the canvas draws only what both hold.
  Canvas part;
  canvas_draw_picture(part, picture, 2, 1, 10, 10, 478, -1, 255);
  EXPECT_EQ(changed(part), 2);  // source (2..3, 2) at canvas (478..479, 0)
  EXPECT_EQ(at(part, 479, 0), 0xFF030207u);

  Canvas half;
  canvas_draw_picture(half, picture, 0, 0, 1, 1, 0, 0, 128);
  EXPECT_EQ(at(half, 0, 0), 0xFF000004u);  // blue 7 at alpha 128: (7 * 128 + 127) / 255 = 4

  Canvas none;
  canvas_draw_picture(none, MenuPicture{}, 0, 0, 4, 4, 0, 0, 255);
  canvas_draw_picture(none, ramp(2, 2, 0), 0, 0, 2, 2, 0, 0, 255);
  EXPECT_EQ(changed(none), 0);
}

// Copies and stretches blend eight pixels at a time; each must equal the one-pixel rule
// (channel (c e + d (255 - e) + 127) / 255 with e = alpha * (the pixel's alpha) / 255, the
// pixel kept where e is 0) for every draw alpha and pixel alpha, over canvas pixels of any
// alpha, in whole blocks and the short one at the end of a row.
TEST(CanvasPictures, EightPixelBlendsEqualTheOnePixelRule) {
  constexpr int kWidth = 253, kDx = 3;  // 31 blocks of eight and a short one of five
  u32 seed = 12345;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  MenuPicture picture{kWidth, 256, {}};
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < kWidth; ++x) picture.pixels.push_back(u32(y) << 24 | (next() & 0xFFFFFF));
  }
  Canvas under;
  for (u32& p : under.pixels) p = next();
  const auto model = [](u32 d, u32 p, u32 alpha) {
    const u32 e = alpha * (p >> 24) / 255;
    if (e == 0) return d;
    u32 out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      out |= (((p >> shift) & 0xFF) * e + ((d >> shift) & 0xFF) * (255 - e) + 127) / 255 << shift;
    }
    return out;
  };
  for (u32 alpha = 0; alpha < 256; ++alpha) {
    Canvas copy = under, stretch = under;
    canvas_draw_picture(copy, picture, 0, 0, kWidth, 256, kDx, 8, static_cast<int>(alpha));
    draw_picture_stretched(stretch, picture, 0, 0, kWidth, 256, kDx, 8, kWidth, 256, static_cast<int>(alpha));
    int wrong = 0;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const u32 expected = model(at(under, kDx + x, 8 + y), picture.pixels[static_cast<std::size_t>(y) * kWidth + x], alpha);
        wrong += at(copy, kDx + x, 8 + y) != expected;
        wrong += at(stretch, kDx + x, 8 + y) != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << "alpha " << alpha;
    EXPECT_EQ(at(copy, kDx - 1, 8), at(under, kDx - 1, 8));  // nothing left of the run
    EXPECT_EQ(at(copy, kDx + kWidth, 8), at(under, kDx + kWidth, 8));  // nor right of it
  }
}

TEST(CanvasPictures, ScaledDrawAveragesByAlphaAndRepeatsWhenEnlarging) {
  const MenuPicture picture = ramp(50, 50);
  Canvas smaller;
  canvas_draw_picture_scaled(smaller, picture, 0, 0, 50, 50, 0, 0, 32, 32, 255);
  // Destination column 1: source columns 1*50/32 = 1 up to 2*50/32 = 3 (1 and 2): red 1.5 -> 1.
  EXPECT_EQ(at(smaller, 1, 0) >> 16 & 0xFF, 1u);
  // Column 2: 3 up to 4 (one pixel): red 3.
  EXPECT_EQ(at(smaller, 2, 0) >> 16 & 0xFF, 3u);
  EXPECT_EQ(changed(smaller), 32 * 32);
  Canvas larger;
  canvas_draw_picture_scaled(larger, picture, 0, 0, 50, 50, 0, 0, 100, 100, 255);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(at(larger, i, i), 0xFF000007u | u32(i / 2) << 16 | u32(i / 2) << 8) << i;

  // Transparent pixels add nothing: a block half transparent takes the opaque half's colour,
  // at half the alpha; a block all transparent draws nothing (not black).
  MenuPicture cut{2, 1, {0x00FFFFFF, 0xFF0000FF}};
  Canvas edge;
  canvas_fill_rect(edge, 0, 0, 2, 1, 0xFF808080);
  canvas_draw_picture_scaled(edge, cut, 0, 0, 2, 1, 0, 0, 1, 1, 255);
  EXPECT_EQ(at(edge, 0, 0), 0xFF000000u | ((128 * 128 + 127) / 255) * 0x10100u | ((255 * 127 + 128 * 128 + 127) / 255));
  Canvas clear;
  canvas_draw_picture_scaled(clear, MenuPicture{2, 2, std::vector<u32>(4, 0x00FFFFFF)}, 0, 0, 2, 2, 0, 0, 1, 1, 255);
  canvas_draw_picture_scaled(clear, picture, 0, 0, 50, 50, 0, 0, 0, 10, 255);
  EXPECT_EQ(changed(clear), 0);
}

// A large disc picture drawn small: 300 x 300 opaque white pixels in one block sum to
// 90,000 x 255 x 255 per channel, past 32 bits; the colour stays white.
TEST(CanvasPictures, ScaledDrawOfLargeBlocksDoesNotOverflow) {
  const MenuPicture white{300, 300, std::vector<u32>(90000, 0xFFFFFFFF)};
  Canvas canvas;
  canvas_draw_picture_scaled(canvas, white, 0, 0, 300, 300, 5, 5, 1, 1, 255);
  EXPECT_EQ(at(canvas, 5, 5), 0xFFFFFFFFu);
}

TEST(CanvasPictures, BackdropFromAPictureOfAnySize) {
  struct Case {
    const char* name;
    int width, height;
    int x, y;
    u32 expected;
  } cases[] = {
      // 960 x 544 ramp: canvas (10, 3) averages source x 20..21, y 6..7: red 20, green 6.
      {"halved", 960, 544, 10, 3, 0xFF140607},
      // 240 x 136: canvas (11, 5) is source (5, 2).
      {"doubled", 240, 136, 11, 5, 0xFF050207},
      {"one pixel fills it", 1, 1, 479, 271, 0xFF000007},
  };
  for (const Case& c : cases) {
    MenuPicture picture = ramp(c.width, c.height, 0x10);  // alpha is ignored
    Canvas canvas;
    canvas_from_picture(canvas, picture.pixels.data(), picture.width, picture.height);
    EXPECT_EQ(at(canvas, c.x, c.y), c.expected) << c.name;
  }
  // Boxes of 2 or 3 columns by 2 or 3 rows, of the renderer's scales 1, 3 and 6, and of 6 x 6 and
  // 10 x 10 white pixels (the largest sums), each channel the mean rounded down as a plain
  // division gives it.
  for (const auto& [w, h, white] : {std::tuple{1439, 815, false}, std::tuple{480, 272, false},
                                    std::tuple{1440, 816, false}, std::tuple{2880, 1632, false},
                                    std::tuple{2880, 1632, true}, std::tuple{4800, 2720, true}}) {
    std::vector<u32> pixels(static_cast<std::size_t>(w) * h, 0xFFFFFFFF);
    u32 seed = 12345;
    if (!white) {
      for (u32& p : pixels) p = seed = seed * 1664525u + 1013904223u;
    }
    Canvas canvas;
    canvas_from_picture(canvas, pixels.data(), w, h);
    int wrong = 0;
    for (int y = 0; y < Canvas::kHeight; ++y) {
      const int y0 = y * h / Canvas::kHeight, y1 = std::max(y0 + 1, (y + 1) * h / Canvas::kHeight);
      for (int x = 0; x < Canvas::kWidth; ++x) {
        const int x0 = x * w / Canvas::kWidth, x1 = std::max(x0 + 1, (x + 1) * w / Canvas::kWidth);
        u32 expected = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
          u32 sum = 0;
          for (int sy = y0; sy < y1; ++sy) {
            for (int sx = x0; sx < x1; ++sx) sum += pixels[static_cast<std::size_t>(sy) * w + sx] >> shift & 0xFF;
          }
          expected |= sum / static_cast<u32>((y1 - y0) * (x1 - x0)) << shift;
        }
        wrong += at(canvas, x, y) != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << w << " x " << h;
  }
  Canvas untouched;
  const u32 one = 0xFFFFFFFF;
  canvas_from_picture(untouched, nullptr, 4, 4);
  canvas_from_picture(untouched, &one, 0, 1);
  EXPECT_EQ(changed(untouched), 0);
}

TEST(CanvasPictures, NineSliceKeepsTheBorderAndStretchesTheMiddle) {
  const MenuPicture picture = ramp(10, 10);
  // Border 0 is a plain nearest stretch.
  Canvas plain, stretched;
  draw_picture_slice(plain, picture, 0, 0, 10, 10, 0, 0, 0, 25, 15, 255);
  draw_picture_stretched(stretched, picture, 0, 0, 10, 10, 0, 0, 25, 15, 255);
  EXPECT_EQ(plain.pixels, stretched.pixels);
  EXPECT_EQ(at(stretched, 24, 14), 0xFF090907u);  // 24 * 10 / 25 = 9, 14 * 10 / 15 = 9

  // Border 3 over 20 x 20: rows 0-2 from 0-2, rows 17-19 from 7-9, the middle from
  // 3 + 4 * (i - 3) / 14.
  Canvas slice;
  draw_picture_slice(slice, picture, 0, 0, 10, 10, 3, 0, 0, 20, 20, 255);
  const int expected_rows[] = {0, 1, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 8, 9};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(at(slice, 0, i) >> 8 & 0xFF, u32(expected_rows[i])) << i;
  // dh = 2 x border: the borders meet, no middle.
  Canvas meet;
  draw_picture_slice(meet, picture, 0, 0, 10, 10, 3, 0, 0, 6, 6, 255);
  const int meet_rows[] = {0, 1, 2, 7, 8, 9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(at(meet, 0, i) >> 8 & 0xFF, u32(meet_rows[i])) << i;

  // Alpha multiplies the picture's own: 170 on an opaque pixel, nothing on a clear one.
  Canvas faded;
  draw_picture_slice(faded, MenuPicture{2, 1, {0xFFFFFFFF, 0x00FFFFFF}}, 0, 0, 2, 1, 0, 0, 0, 2, 1, 170);
  EXPECT_EQ(at(faded, 0, 0), 0xFFAAAAAAu);
  EXPECT_EQ(at(faded, 1, 0), 0xFF000000u);
}

// The fixed rectangles of the screens read from a picture another disc may hold smaller:
// the 184 x 194 panel rectangle over a 100 x 20 picture draws what the picture has and
// never reads past it (the address sanitizer run checks the reads).
TEST(CanvasPictures, SourceRectanglesPastThePictureAreSkipped) {
  const MenuPicture small = ramp(100, 20);
  Canvas slice, stretch;
  draw_picture_slice(slice, small, 2, 2, 184, 194, 7, 10, 10, 184, 194, 255);
  draw_picture_stretched(stretch, small, 2, 2, 184, 194, 10, 10, 184, 194, 255);
  for (const Canvas* canvas : {&slice, &stretch}) {
    EXPECT_GT(changed(*canvas), 0);
    EXPECT_LT(changed(*canvas), 184 * 194);
    EXPECT_EQ(at(*canvas, 10 + 183, 10 + 193), 0xFF000000u);  // the far corner lies outside
  }
  EXPECT_EQ(at(slice, 10, 10), 0xFF020207u);
  Canvas none;
  draw_picture_stretched(none, small, 0, 0, 10, 10, 0, 0, 0, 10, 255);
  draw_picture_stretched(none, small, 0, 0, 10, 10, 0, 0, 10, 0, 255);
  draw_picture_slice(none, small, 0, 0, 10, 10, 2, 0, 0, 10, 0, 255);
  EXPECT_EQ(changed(none), 0);
}

TEST(RisingParticles, FrameZeroAndTheFormula) {
  Canvas zero;
  draw_rising_particles(zero, 0);
  // Particle 0 (b = 0) sits at row 292, below the canvas.
  EXPECT_EQ(at(zero, 0, 271), 0xFF000000u);
  // Particle 1: h = 0x9E3779B1, b = h ^ (h >> 15); worked out here for frame 10.
  const u32 h = 0x9E3779B1u, b = h ^ (h >> 15);
  const u32 d = ((b >> 12) + static_cast<u32>(static_cast<int>(10 * ((b >> 9) % 3 + 1)) / 2)) % 312;
  const int y = 292 - static_cast<int>(d);
  const int x = static_cast<int>(b % 480) + static_cast<int>(std::lround(3.0 * std::sin((b % 360 + 10) * 0.03)));
  const u32 a = 40 + ((b >> 20) % 120);
  Canvas ten;
  draw_rising_particles(ten, 10);
  if (y >= 0 && y < 272 && x >= 0 && x < 480) {
    EXPECT_EQ(at(ten, x, y) >> 16 & 0xFF, (0x48 * a + 127) / 255) << x << "," << y;
  }
  EXPECT_GT(changed(ten), 30);  // most of the 70 specks are on the canvas
  Canvas again;
  draw_rising_particles(again, 10);
  EXPECT_EQ(again.pixels, ten.pixels);
}

}  // namespace
}  // namespace talvok
