/*
 * Tests edge_scale directly, on noise, on small shapes built in code and against stored golden
 * pictures. The parameterised tests run at factors 2 to 6 and check which pixels are written, that
 * areas of one colour are kept, and that separate bands give the same picture as one call. The
 * other tests cover factors out of range, the RGB format and the look of four shapes at 4x.
 * Targets start out filled with a sentinel colour, so a pixel left unwritten can be told from a
 * written one.
 */
#include "talvok/edge_scaler/edge_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/golden_picture.h"
#include "talvok/gpu/png_writer.h"

namespace talvok {
namespace {

constexpr u32 kSentinel = 0x12345678;

// Enlarges the whole picture in one call, rows 0 to height, which makes it the reference for the
// band test.
std::vector<u32> enlarged(const std::vector<u32>& source, int width, int height, int factor,
                          EdgeFormat format = EdgeFormat::argb) {
  std::vector<u32> target(source.size() * static_cast<std::size_t>(factor * factor), kSentinel);
  edge_scale(factor, source.data(), target.data(), width, height, format, EdgeConfig{}, 0, height);
  return target;
}

// The standard fixes the output of mt19937 for a given seed, so a failure repeats with the same
// pixels.
std::vector<u32> noise(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<u32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (u32& p : pixels) p = static_cast<u32>(random());
  return pixels;
}

class Factors : public ::testing::TestWithParam<int> {};

// Every pixel of the target is written, and none past it.
TEST_P(Factors, TheTargetIsWrittenWholeAndNoFurther) {
  const int factor = GetParam();
  const std::vector<u32> source = noise(13, 9, 1);
  // The 64 extra pixels are a guard zone: a write just past the picture changes a sentinel there
  // instead of leaving the vector.
  std::vector<u32> target(source.size() * static_cast<std::size_t>(factor * factor) + 64, kSentinel);
  edge_scale(factor, source.data(), target.data(), 13, 9, EdgeFormat::argb, EdgeConfig{}, 0, 9);
  const std::size_t size = source.size() * static_cast<std::size_t>(factor * factor);
  for (std::size_t i = size; i < target.size(); ++i) ASSERT_EQ(target[i], kSentinel) << i;
  target.resize(size);
  // Noise may hold the sentinel's colour only by chance: none of these pixels does.
  for (std::size_t i = 0; i < size; ++i) ASSERT_NE(target[i], kSentinel) << i;
}

TEST_P(Factors, AFlatPictureStaysFlat) {
  const int factor = GetParam();
  // The alpha is neither 0 nor 255, so a rounding error in blending equal colours would show in it
  // as well.
  const std::vector<u32> source(20 * 12, 0x80C04020);
  for (const u32 p : enlarged(source, 20, 12, factor)) ASSERT_EQ(p, 0x80C04020u);
}

// Where a pixel's eight neighbours all equal it, its block is its colour alone, whatever lies
// further out.
TEST_P(Factors, APixelAmongItsEqualsKeepsItsBlock) {
  const int factor = GetParam();
  std::vector<u32> source = noise(9, 9, 2);
  // Paints the 3 x 3 square around pixel (4, 4); the pixels beyond it stay noise. At factor 2 the
  // target is 18 wide and the centre's block is rows 8 and 9, columns 8 and 9, starting at index 8
  // * 18 + 8 = 152.
  for (int y = 3; y <= 5; ++y) {
    for (int x = 3; x <= 5; ++x) source[static_cast<std::size_t>(y * 9 + x)] = 0xFF336699;
  }
  const std::vector<u32> target = enlarged(source, 9, 9, factor);
  const int side = 9 * factor;
  for (int j = 0; j < factor; ++j) {
    for (int i = 0; i < factor; ++i) {
      ASSERT_EQ(target[static_cast<std::size_t>((4 * factor + j) * side + 4 * factor + i)], 0xFF336699u);
    }
  }
}

// Bands of any height, enlarged apart, join into the very picture of one call.
TEST_P(Factors, BandsJoinIntoThePictureOfOneCall) {
  const int factor = GetParam();
  const int width = 37, height = 45;
  std::vector<u32> source = noise(width, height, 3);
  // The width of 37 leaves 1 when divided by 3, so the black pixels shift one column left on each
  // row and form diagonals.
  for (std::size_t i = 0; i < source.size(); i += 3) source[i] = 0xFF000000;  // some edges worth following
  const std::vector<u32> whole = enlarged(source, width, height, factor);
  std::mt19937 random(static_cast<unsigned>(factor));
  std::vector<std::vector<int>> splits = {{}, {}, {}, {}};
  // Each split lists the first rows of its bands. With 45 rows, a step of 7 gives seven bands, the
  // last of 3 rows, and a step of 16 gives three, the last of 13.
  for (int rows : {1, 7, 16}) {
    std::vector<int>& s = splits[static_cast<std::size_t>(rows == 1 ? 0 : rows == 7 ? 1 : 2)];
    for (int y = 0; y < height; y += rows) s.push_back(y);
  }
  // The fourth split has uneven bands of 1 to 9 rows, seeded by the factor so that it repeats.
  for (int y = 0; y < height; y += 1 + static_cast<int>(random() % 9)) splits[3].push_back(y);
  for (const std::vector<int>& starts : splits) {
    std::vector<u32> banded(whole.size(), kSentinel);
    for (std::size_t b = 0; b < starts.size(); ++b) {
      // A band ends where the next one starts, and the last ends at the picture's height, so no
      // row is skipped or done twice.
      const int end = b + 1 < starts.size() ? starts[b + 1] : height;
      edge_scale(factor, source.data(), banded.data(), width, height, EdgeFormat::argb, EdgeConfig{}, starts[b], end);
    }
    EXPECT_TRUE(banded == whole) << starts.size() << " bands";
  }
}

// Range leaves out its end, so the factors are 2, 3, 4, 5 and 6.
INSTANTIATE_TEST_SUITE_P(TwoToSix, Factors, ::testing::Range(2, 7));

TEST(EdgeScale, AFactorOutsideTwoToSixWritesNothing) {
  const std::vector<u32> source = noise(4, 4, 4);
  for (int factor : {1, 7}) {
    // Room for 4 x 4 pixels at 7x, so even a full enlargement at the larger factor would land
    // inside the vector and be noticed.
    std::vector<u32> target(16 * 49, kSentinel);
    edge_scale(factor, source.data(), target.data(), 4, 4, EdgeFormat::argb, EdgeConfig{}, 0, 4);
    for (const u32 p : target) ASSERT_EQ(p, kSentinel);
  }
}

// A plain picture (RGB) keeps each pixel's alpha: the edges are found and blended in colour only.
TEST(EdgeScale, WithoutAlphaTheAlphaOfEachPixelIsKept) {
  // Row y starts with 8 - y black pixels and the rest are white, which makes a staircase. The two
  // sides also differ in alpha, 0x7F against 0, so any mixing of alpha across the edge would fail
  // the check.
  std::vector<u32> source(8 * 8, 0x00FFFFFF);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8 - y; ++x) source[static_cast<std::size_t>(y * 8 + x)] = 0x7F000000;
  }
  const std::vector<u32> target = enlarged(source, 8, 8, 4, EdgeFormat::rgb);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const u32 original = source[static_cast<std::size_t>((y / 4) * 8 + x / 4)];
      ASSERT_EQ(target[static_cast<std::size_t>(y * 32 + x)] >> 24, original >> 24) << x << ", " << y;
    }
  }
  int blended = 0;
  // Counts pixels that are neither pure black nor pure white; without this, plain copying of
  // pixels would pass the test too.
  for (const u32 p : target) blended += (p & 0xFFFFFF) != 0 && (p & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_GT(blended, 0) << "the staircase's corners are blended";
}

// The goldens: 32 x 32 pictures at 4x (alpha shown over a grey checker).
std::vector<u32> diagonal() {
  std::vector<u32> p(32 * 32, 0xFF203040);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // A slanted strip between two parallel lines: on row 6, x * 3 must be below 30 and above 10,
      // so columns 4 to 9 are filled.
      if (x * 3 < y * 5 && x * 3 + 20 > y * 5) p[static_cast<std::size_t>(y * 32 + x)] = 0xFFF0E080;
    }
  }
  return p;
}

std::vector<u32> circle() {
  std::vector<u32> p(32 * 32, 0xFF102060);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // The centre at 15.5 lies between pixels, so the disc is symmetric: row 15 is filled from
      // column 4 to 27.
      const double dx = x - 15.5, dy = y - 15.5;
      if (dx * dx + dy * dy < 12.0 * 12.0) p[static_cast<std::size_t>(y * 32 + x)] = 0xFFE04020;
    }
  }
  return p;
}

std::vector<u32> glyph() {
  static const char* rows[] = {"..........", "...####...", "..##..##..", ".##....##.", ".##....##.", ".########.",
                               ".##....##.", ".##....##.", ".##....##.", ".........."};
  std::vector<u32> p(32 * 32, 0xFFFFFFFF);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Each character covers 3 x 3 pixels. Ten of them reach only 30, so min repeats the last,
      // blank row and column for pixels 30 and 31.
      if (rows[std::min(y / 3, 9)][std::min(x / 3, 9)] == '#') p[static_cast<std::size_t>(y * 32 + x)] = 0xFF000000;
    }
  }
  return p;
}

std::vector<u32> alpha_edge() {
  std::vector<u32> p(32 * 32, 0x0000A0FF);  // transparent, its colour the same as the shape's
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // y / 2 is an integer division, so the slanted edge steps one pixel left every two rows: x
      // below 19 on row 10, below 18 on row 12. Only alpha marks this edge.
      if (x + y / 2 < 24 && y > 4) p[static_cast<std::size_t>(y * 32 + x)] = 0xFF00A0FF;
    }
  }
  return p;
}

// 0xAARRGGBB over a checker of two greys, as 0x00RRGGBB.
std::vector<u32> over_checker(const std::vector<u32>& pixels, int side) {
  std::vector<u32> out(pixels.size());
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const u32 p = pixels[static_cast<std::size_t>(y * side + x)];
      const u32 back = ((x / 8 + y / 8) % 2) != 0 ? 0x60 : 0xA0;
      const u32 a = p >> 24;
      u32 rgb = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        // Adding 127 rounds to nearest. A channel of 255 at alpha 128 over 0x60 gives (32640 +
        // 12192 + 127) / 255 = 176; at alpha 0 the checker's grey comes out unchanged.
        rgb |= (((p >> shift) & 255) * a + back * (255 - a) + 127) / 255 << shift;
      }
      out[static_cast<std::size_t>(y * side + x)] = rgb;
    }
  }
  return out;
}

TEST(EdgeScale, GoldenPicturesAtFourTimes) {
  const struct {
    const char* name;
    std::vector<u32> source;
  } cases[] = {{"edge_diagonal.png", diagonal()},
               {"edge_circle.png", circle()},
               {"edge_glyph.png", glyph()},
               {"edge_alpha.png", alpha_edge()}};
  for (const auto& c : cases) {
    const std::vector<u32> frame = over_checker(enlarged(c.source, 32, 32, 4), 128);
    EXPECT_EQ(test_support::golden_difference(frame, 128, 128, TALVOK_EDGE_GOLDENS, TALVOK_EDGE_ACTUALS, c.name,
                                              [](const std::filesystem::path& path, const std::vector<kelprun::u8>& rgb,
                                                 int w, int h) { return write_png_rgb(path, rgb, w, h); }),
              "");
  }
}

}  // namespace
}  // namespace talvok
