// The label's masks: area resampling, the transpose and the clockwise turn, fitting into a
// box, and stamping with an outline into the three-plane raster.
#include "label/text_mask.h"

#include <gtest/gtest.h>

#include <cmath>

#include "label/label_raster.h"

namespace talvok {
namespace {

TextMask row_mask(std::vector<float> values) {
  // Braces evaluate from left to right, so the size is read before the vector is moved from; as
  // arguments in parentheses the order would be open and the width could come out as 0.
  return TextMask{static_cast<kelprun::i32>(values.size()), 1, std::move(values)};
}

TEST(TextMaskTest, ResamplingAveragesTheAreaEachCellCovers) {
  struct Case {
    std::vector<float> row;
    kelprun::i32 width;
    std::vector<float> expected;
  };
  // From 3 cells to 2, each new cell covers 1.5 old ones: for 0 1 0 that is half of the 1 over
  // 1.5, so 1/3. From 2 to 4, each covers half a cell and repeats its value. A width of 0 or less
  // is taken as 1, which averages the row to 1.5 / 3.
  const Case cases[] = {
      {{1, 0, 1, 0}, 2, {0.5f, 0.5f}},
      {{1, 1, 1}, 2, {1, 1}},
      {{0, 1, 0}, 2, {1.0f / 3, 1.0f / 3}},
      {{0.3f, 0.9f, 0.6f}, 3, {0.3f, 0.9f, 0.6f}},
      {{1, 0}, 4, {1, 1, 0, 0}},
      {{1, 0, 0.5f}, 0, {0.5f}},
      {{1, 0, 0.5f}, -4, {0.5f}},
  };
  for (const Case& c : cases) {
    const TextMask out = resample_mask_width(row_mask(c.row), c.width);
    ASSERT_EQ(out.width, static_cast<kelprun::i32>(c.expected.size()));
    ASSERT_EQ(out.height, 1);
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(out.coverage[i], c.expected[i], 1e-6) << i;
  }
  const TextMask two_rows = resample_mask_width(TextMask{2, 2, {1, 0, 0, 1}}, 1);
  EXPECT_EQ(two_rows.coverage, (std::vector<float>{0.5f, 0.5f}));
}

TEST(TextMaskTest, TheTransposeAndTheTurnMoveEveryCell) {
  const TextMask mask{3, 2, {1, 2, 3, 4, 5, 6}};  // rows "1 2 3" over "4 5 6"
  const TextMask transposed = transpose_mask(mask);
  EXPECT_EQ(transposed.width, 2);
  EXPECT_EQ(transposed.height, 3);
  EXPECT_EQ(transposed.coverage, (std::vector<float>{1, 4, 2, 5, 3, 6}));
  // The clockwise turn is the transpose with each row reversed: 1 4 becomes 4 1.
  const TextMask turned = turn_mask_clockwise(mask);
  EXPECT_EQ(turned.width, 2);
  EXPECT_EQ(turned.height, 3);
  // The first row now reads downward on the right: a line read left to right reads top to bottom.
  EXPECT_EQ(turned.coverage, (std::vector<float>{4, 1, 5, 2, 6, 3}));
}

TEST(TextMaskTest, FittingShrinksIntoTheBoxAndNeverEnlarges) {
  struct Case {
    const char* what;
    kelprun::i32 width, height, box_width, box_height;
    bool squeeze;
    kelprun::i32 out_width, out_height;
  };
  // With squeezing, the height sets the scale and only the width gives way further: 300 x 28
  // halves to 150 x 14 and needs no more, while 300 x 12 becomes 172 x 12. Without it one factor
  // serves both sides, so 100 x 10 becomes 50 x 5. 1000 x 2 would end 0.02 high and keeps one row.
  const Case cases[] = {
      {"fits already", 40, 10, 172, 14, true, 40, 10},
      {"small, no squeeze", 5, 5, 26, 226, false, 5, 5},
      {"too wide, squeezed only", 300, 12, 172, 14, true, 172, 12},
      {"too wide and tall, squeezed", 300, 28, 172, 14, true, 150, 14},
      {"too wide, scaled both ways", 100, 10, 50, 14, false, 50, 5},
      {"too tall, scaled both ways", 20, 452, 26, 226, false, 10, 226},
      {"thin to nothing keeps a cell", 1000, 2, 10, 2, false, 10, 1},
  };
  for (const Case& c : cases) {
    const TextMask mask{c.width, c.height, std::vector<float>(static_cast<std::size_t>(c.width) * c.height, 1.0f)};
    const TextMask out = fit_mask(mask, c.box_width, c.box_height, c.squeeze);
    EXPECT_EQ(out.width, c.out_width) << c.what;
    EXPECT_EQ(out.height, c.out_height) << c.what;
    EXPECT_EQ(out.coverage.size(), static_cast<std::size_t>(out.width) * out.height) << c.what;
    // The mask is solid, so shrinking it must leave its middle fully covered.
    EXPECT_NEAR(out.coverage[out.coverage.size() / 2], 1.0f, 1e-5) << c.what;
  }
}

TEST(TextMaskTest, AStampedPixelGetsItsOutlineWithinTheRadius) {
  const LabelStyle style{{255, 255, 255}, {0, 0, 0}, 1.5f};
  LabelRaster raster;
  stamp_mask(raster, TextMask{1, 1, {1.0f}}, 10, 20, 2, style, 512, 256);
  struct Cell {
    int dx, dy;
    kelprun::i32 layer;
    float shade, coverage;
  };
  // Outline coverage is the radius plus 0.5 less the distance, held between 0 and 1: 1 at distance
  // 1, about 0.586 on the diagonal and 0 at distance 2. One dot therefore touches 3 x 3 cells.
  const float diagonal = 2.0f - std::sqrt(2.0f);
  const Cell cells[] = {{0, 0, 2, 1, 1},         {1, 0, 2, 0, 1},         {0, -1, 2, 0, 1},
                        {1, 1, 2, 0, diagonal}, {-1, -1, 2, 0, diagonal}, {2, 0, -1, 0, 0},
                        {0, -2, -1, 0, 0},       {2, 1, -1, 0, 0},        {3, 0, -1, 0, 0}};
  for (const Cell& c : cells) {
    const std::size_t cell = static_cast<std::size_t>(20 + c.dy) * LabelRaster::kWidth + 10 + c.dx;
    EXPECT_EQ(raster.layer[cell], c.layer) << c.dx << "," << c.dy;
    EXPECT_NEAR(raster.shade[cell], c.shade, 1e-6) << c.dx << "," << c.dy;
    EXPECT_NEAR(raster.coverage[cell], c.coverage, 1e-6) << c.dx << "," << c.dy;
  }
  int touched = 0;
  for (kelprun::i32 layer : raster.layer) touched += layer != -1;
  EXPECT_EQ(touched, 9);

  // A later stamp takes the cells it reaches; the clip and the raster's edges hold.
  stamp_mask(raster, TextMask{1, 1, {0.5f}}, 11, 20, 0, style, 512, 256);
  // The new dot covers only 0.5 and has a lower layer number, yet its outline replaces the full
  // ink of the first dot: the order of the stamps decides, not coverage or layer.
  EXPECT_EQ(raster.layer[20 * 512 + 10], 0);
  EXPECT_NEAR(raster.coverage[20 * 512 + 10], 0.5f, 1e-6);
  EXPECT_NEAR(raster.shade[20 * 512 + 11], 1.0f, 1e-6);

  LabelRaster clipped;
  // A clip of 1 x 1 leaves only the corner cell. At the far corner the clip lies well past the
  // raster, whose own edge leaves 2 x 2 cells; hence the 1 + 4 below.
  stamp_mask(clipped, TextMask{1, 1, {1.0f}}, 0, 0, 1, style, 1, 1);
  stamp_mask(clipped, TextMask{1, 1, {1.0f}}, 511, 255, 1, style, 9999, 9999);
  touched = 0;
  for (kelprun::i32 layer : clipped.layer) touched += layer != -1;
  EXPECT_EQ(touched, 1 + 4);
  EXPECT_EQ(clipped.layer[0], 1);
  EXPECT_EQ(clipped.layer[LabelRaster::kCells - 1], 1);
}

}  // namespace
}  // namespace talvok
