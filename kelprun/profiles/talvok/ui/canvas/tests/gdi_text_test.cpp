// The GDI-shaped text: the face order and its fallback, the raster's geometry and alpha on
// the fixed-advance stand-in, and the same probes on the pinned fonts.
#include <gtest/gtest.h>

#include <string>

#include "canvas_pixels.h"
#include "canvas_text_fixture.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/canvas/text_fitting.h"
#include "talvok/text/system_text.h"

namespace talvok {
namespace {

using testing::CanvasTextTest;
using testing::FixedAdvanceRasterizer;

using testing::at;

// The corners start inverted, so the first changed pixel sets all four through min and max. With
// no changed pixel, count stays 0 and x1 and y1 stay -1.
struct Box {
  int x0 = 480, y0 = 272, x1 = -1, y1 = -1;  // inclusive
  int count = 0;
};

// Compares with opaque black, the colour a new Canvas starts with, so a pixel drawn in exactly
// that colour is not counted.
Box changed_box(const Canvas& canvas) {
  Box box;
  for (int y = 0; y < 272; ++y) {
    for (int x = 0; x < 480; ++x) {
      if (at(canvas, x, y) == 0xFF000000u) continue;
      box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y), box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
      ++box.count;
    }
  }
  return box;
}

TEST_F(CanvasTextTest, TheFirstFaceThatOpensIsKeptPerHeight) {
  Canvas canvas;
  EXPECT_EQ(gdi_text(canvas, 0, 0, "abc", 0xFFFFFFFF, 12, false), 18);
  EXPECT_EQ(gdi_text(canvas, 0, 0, "abc", 0xFFFFFFFF, 12, false), 18);
  EXPECT_EQ(gdi_text(canvas, 0, 0, "abc", 0xFFFFFFFF, 9, false), 12);
  // Three calls leave two entries: the repeat at height 12 reuses the face already open, while
  // height 9 needs an open of its own.
  EXPECT_EQ(fake_->opened, (std::vector<std::string>{"Segoe UI Semibold/12/600", "Segoe UI Semibold/9/600"}));
  EXPECT_EQ(changed_box(canvas).count, 0);  // measuring leaves the canvas
  gdi_text_japanese(canvas, 0, 0, u"\u521D", 20);
  EXPECT_EQ(fake_->opened.back(), "Yu Gothic/20/900");
}

TEST_F(CanvasTextTest, WithoutAnyFaceTheTextIsDrawnInSansSerifAndSaidOnce) {
  auto fake = std::make_unique<FixedAdvanceRasterizer>(std::set<std::string>{"Arial"});
  // Taken before the move, which empties the unique_ptr. The pointer is read only until the next
  // rasterizer takes this one's place.
  FixedAdvanceRasterizer* arial_only = fake.get();
  use_text_rasterizer(std::move(fake));
  Canvas canvas;
  EXPECT_EQ(gdi_text(canvas, 0, 0, "ab", 0xFFFFFFFF, 10, false), 10);
  // The log also holds the names that were refused, so it shows the whole order tried up to the
  // face that opened.
  EXPECT_EQ(arial_only->opened, (std::vector<std::string>{"Segoe UI Semibold/10/600", "Segoe UI/10/600", "Arial/10/600"}));

  // Height 10 had settled on Arial a moment ago. The message expected below shows that a new
  // rasterizer makes the faces be tried afresh.
  use_text_rasterizer(std::make_unique<FixedAdvanceRasterizer>(std::set<std::string>{}));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(gdi_text(canvas, 0, 0, "ab", 0xFFFFFFFF, 10, true), 10);
  EXPECT_EQ(gdi_text(canvas, 0, 0, "ab", 0xFFFFFFFF, 10, true), 10);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "[host] text: none of Segoe UI Semibold, Segoe UI, Arial can be created; drawing in sans-serif\n");
  EXPECT_GT(changed_box(canvas).count, 0);
}

// The colour's own alpha counts here, unlike in text(), where a colour of alpha 0 still draws
// opaque. Coverage is first scaled by that alpha, rounding down, and the product is then blended
// as the pixel's alpha.
TEST_F(CanvasTextTest, CoverageTimesTheColoursAlpha) {
  struct Case {
    const char* name;
    u32 colour;
    u32 first_column, second_column;  // coverage 128 and 255
  } cases[] = {
      {"alpha 0 draws nothing", 0x00FFFFFF, 0xFF000000, 0xFF000000},
      {"alpha 255: full coverage stores the colour", 0xFF20A0E0, 0xFF000000u | ((0x20 * 128 + 127) / 255) << 16 |
                                                                    ((0xA0 * 128 + 127) / 255) << 8 | ((0xE0 * 128 + 127) / 255),
       0xFF20A0E0},
      // Alpha 128: v = 128 * 255 / 255 = 128 and 128 * 128 / 255 = 64.
      {"alpha 128", 0x80FFFFFF, 0xFF000000u | 0x010101u * ((255 * 64 + 127) / 255),
       0xFF000000u | 0x010101u * ((255 * 128 + 127) / 255)},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    gdi_text(canvas, 10, 20, "a", c.colour, 12, true);
    EXPECT_EQ(at(canvas, 10, 21), c.first_column) << c.name;
    EXPECT_EQ(at(canvas, 11, 21), c.second_column) << c.name;
    EXPECT_EQ(at(canvas, 10, 20), 0xFF000000u) << c.name;
  }
}

// The raster is min(h + 8, 40) rows and min(width + 2, 480) columns from (x, y).
TEST_F(CanvasTextTest, TheRasterCutsAt40RowsAnd480Columns) {
  Canvas tall;
  // min(50 + 8, 40) gives 40 rows, so the last canvas row reached is 100 + 39 = 139 although the
  // box has more rows below.
  gdi_text(tall, 0, 100, "a", 0xFFFFFFFF, 50, true);  // the box runs over rows 1..48
  Box box = changed_box(tall);
  EXPECT_EQ(box.y0, 101);
  EXPECT_EQ(box.y1, 139);

  Canvas wide;
  // The return value is the uncut width, 100 * 6 = 600. Only the drawing is cut, first by the
  // raster and then by the canvas's left edge.
  EXPECT_EQ(gdi_text(wide, -100, 0, std::string(100, 'a'), 0xFFFFFFFF, 12, true), 600);
  box = changed_box(wide);
  EXPECT_EQ(box.x0, 0);
  EXPECT_EQ(box.x1, 378);  // the 80th box ends at raster column 478; the 81st would start at 480

  Canvas narrow;
  gdi_text(narrow, 0, 0, "a", 0xFFFFFFFF, 3, true);  // rows 11, columns 1 + 2; the box is rows 1..1
  box = changed_box(narrow);
  EXPECT_EQ(box.count, 1);
  Canvas nothing;
  EXPECT_EQ(gdi_text(nothing, 0, 0, "a", 0xFFFFFFFF, 0, true), 0);
  EXPECT_EQ(gdi_text(nothing, 0, 0, "a", 0xFFFFFFFF, -20, true), 0);
  gdi_text_japanese(nothing, 0, 0, u"", 20);
  EXPECT_EQ(changed_box(nothing).count, 0);
}

// fit_gdi_text searches the steps with the text's own advances; it agrees with measuring
// every step's candidate whole.
TEST_F(CanvasTextTest, FitGdiTextAgreesWithTheStepLoop) {
  const std::string names[] = {"", "a", "abcdef", "Tekken Tag \xC3\x97 Final.iso", "\xE5\x88\x9D\xE8\xA6\x8B abc",
                               std::string(255, 'n'), "emoji \xF0\x9F\x98\x80\xF0\x9F\x98\x80 end", "bad \xC3"};
  Canvas canvas;
  for (const std::string& name : names) {
    // At -1 even the empty text is too wide. The pairs 5 and 6, and 11 and 12, lie on both sides
    // of one and two 6-pixel advances.
    for (int width : {-1, 0, 5, 6, 11, 12, 40, 276, 2000}) {
      const std::string stepped = fit_by_steps(name, width, [&](const std::string& s) {
        // Passing false only measures, so the colour 0 has no effect and one canvas serves all the
        // cases.
        return gdi_text(canvas, 0, 0, s, 0, 12, false);
      });
      EXPECT_EQ(fit_gdi_text(canvas, name, width, 12), stepped) << name << " to " << width;
    }
  }
  // The whole text is 36 wide and "abc" with the ellipsis 24, both over 20; "ab" with it is 18 and
  // fits.
  EXPECT_EQ(fit_gdi_text(canvas, "abcdef", 20, 12), "ab" + std::string(kEllipsis));  // 2 * 6 + 6
}

TEST_F(CanvasTextTest, JapaneseTitleRimAndGradientOnTheStandIn) {
  Canvas canvas;
  gdi_text_japanese(canvas, 100, 50, u"AB", 20);
  // The stand-in's boxes fill raster rows 3..20 from (2, 2): canvas rows 51..68, columns
  // 100..108 and 110..118; the rim grows that by two left/up and one right/down.
  const Box box = changed_box(canvas);
  EXPECT_EQ(box.x0, 98);
  EXPECT_EQ(box.y0, 49);
  EXPECT_EQ(box.x1, 119);
  EXPECT_EQ(box.y1, 69);
  // The gradient runs over the ink rows only: t is 0 at row 3, which is white, and 255 at row 20,
  // which gives green 215 and blue 105. At row 11, t = 8 * 255 / 17 = 120, so green is 237 and
  // blue 185.
  for (int r = 3; r <= 20; ++r) {
    const u32 t = static_cast<u32>((r - 3) * 255 / 17);
    EXPECT_EQ(at(canvas, 101, 50 - 2 + r), 0xFFFF0000u | (255 - t * 40 / 255) << 8 | (255 - t * 150 / 255)) << r;
  }
  // Above the ink only the rim falls: 0x14100C at alpha 255 * 220 / 255.
  EXPECT_EQ(at(canvas, 101, 49), 0xFF000000u | ((0x14 * 220 + 127) / 255) << 16 | ((0x10 * 220 + 127) / 255) << 8 |
                                     ((0x0C * 220 + 127) / 255));
}

// The same probes on the machine's pinned fonts.
class PinnedFontText : public ::testing::Test {
 protected:
  void SetUp() override { reset_canvas_text(); }
  void TearDown() override { reset_canvas_text(); }
};

TEST_F(PinnedFontText, MeasuringLeavesTheCanvasAndDrawingCuts) {
  Canvas canvas;
  const int width = gdi_text(canvas, 0, 0, "Disc image: not found", 0xFFFFFFFF, 11, false);
  // Real advances are checked as a range, and the drawing call below must return the same width as
  // this measuring call.
  EXPECT_GT(width, 80);
  EXPECT_LT(width, 160);
  EXPECT_EQ(changed_box(canvas).count, 0);
  EXPECT_EQ(gdi_text(canvas, 5, 5, "Disc image: not found", 0xFFFFFFFF, 11, true), width);
  const Box drawn = changed_box(canvas);
  EXPECT_GE(drawn.x0, 5);
  // The raster has width + 2 columns and 11 + 8 = 19 rows, which sets the last column and row that
  // ink can reach.
  EXPECT_LE(drawn.x1, 5 + width + 1);
  EXPECT_GE(drawn.y0, 5);
  EXPECT_LT(drawn.y1, 5 + 19);

  Canvas tall;
  gdi_text(tall, 0, 100, "gjpqy", 0xFFFFFFFF, 44, true);  // the descenders pass row 40
  EXPECT_EQ(changed_box(tall).y1, 139);

  Canvas wide;
  const std::string line(80, 'W');
  EXPECT_GT(gdi_text(wide, -200, 0, line, 0xFFFFFFFF, 13, true), 480);
  // Raster column 479 lands on canvas column -200 + 479 = 279. The lower bound shows that the line
  // really runs up to the cut.
  EXPECT_LE(changed_box(wide).x1, 279);
  EXPECT_GE(changed_box(wide).x1, 270);
}

TEST_F(PinnedFontText, FullCoverageTakesTheColourExactly) {
  TextRasterizer* rasterizer = canvas_text_rasterizer();
  ASSERT_NE(rasterizer, nullptr);
  const TextFont font = *rasterizer->open_font("Segoe UI Semibold", 30, 600);
  // Same size as the raster gdi_text uses at height 30, 30 + 8 = 38 rows. With the text at (0, 0),
  // raster and canvas coordinates are equal.
  std::vector<u8> raster(480 * 38, 0);
  rasterizer->render(font, u"HIL", 0, 0, {raster.data(), 480, 38});
  Canvas canvas;
  gdi_text(canvas, 0, 0, "HIL", 0xFF3070B0, 30, true);
  int full = 0;
  for (int r = 0; r < 38; ++r) {
    for (int c = 0; c < 480; ++c) {
      const u8 u = raster[r * 480 + c];
      // Only coverage 0 and 255 are compared, where the result is exactly the background or the
      // colour; partly covered edge pixels are passed over.
      if (u == 0) {
        EXPECT_EQ(at(canvas, c, r), 0xFF000000u) << c << "," << r;
      } else if (u == 255) {
        EXPECT_EQ(at(canvas, c, r), 0xFF3070B0u) << c << "," << r;
        ++full;
      }
    }
  }
  EXPECT_GT(full, 100);  // the insides of the bold stems
}

TEST_F(PinnedFontText, JapaneseTitleStaysNearItsInkAndRunsToGold) {
  TextRasterizer* rasterizer = canvas_text_rasterizer();
  ASSERT_NE(rasterizer, nullptr);
  const std::u16string title = u"初期設定";
  const TextFont font = *rasterizer->open_font("Yu Gothic", 20, 900);
  std::vector<u8> raster(480 * 64, 0);
  // Drawn at (2, 2) as the title itself is, so raster (c, r) corresponds to canvas (60 - 2 + c, 40
  // - 2 + r) below.
  rasterizer->render(font, title, 2, 2, {raster.data(), 480, 64});
  int top = -1, bottom = -1;
  Box ink;
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 480; ++c) {
      const u8 e = raster[r * 480 + c];
      if (e == 0) continue;
      ink.x0 = std::min(ink.x0, c), ink.y0 = std::min(ink.y0, r), ink.x1 = std::max(ink.x1, c), ink.y1 = std::max(ink.y1, r);
      // The gradient spans the rows with some coverage above 64, so faint edge rows widen the ink
      // box but do not move top or bottom.
      if (e > 64) bottom = r, top = top < 0 ? r : top;
    }
  }
  // bottom - top is the divisor of the gradient below, and both are still -1 if no row was inked
  // strongly enough.
  ASSERT_GE(bottom - top, 2);
  Canvas canvas;
  gdi_text_japanese(canvas, 60, 40, title, 20);
  const Box box = changed_box(canvas);
  EXPECT_GT(box.count, 200);
  // The rim may reach two pixels left and up but one right and down, hence the uneven margins.
  EXPECT_GE(box.x0, 60 - 2 + ink.x0 - 2);
  EXPECT_GE(box.y0, 40 - 2 + ink.y0 - 2);
  EXPECT_LE(box.x1, 60 - 2 + ink.x1 + 1);
  EXPECT_LE(box.y1, 40 - 2 + ink.y1 + 1);
  int full = 0;
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 480; ++c) {
      // A pixel at 255 also passes the threshold of 64, so its row lies within top and bottom and
      // t stays in 0..255.
      if (raster[r * 480 + c] != 255) continue;
      const u32 t = static_cast<u32>(std::clamp((r - top) * 255 / (bottom - top), 0, 255));
      EXPECT_EQ(at(canvas, 60 - 2 + c, 40 - 2 + r), 0xFFFF0000u | (255 - t * 40 / 255) << 8 | (255 - t * 150 / 255));
      ++full;
    }
  }
  EXPECT_GT(full, 50);
}

TEST_F(PinnedFontText, LatinFacesBorrowJapaneseGlyphs) {
  Canvas canvas;
  // The three bytes are one character, so a width over 15 at height 20 comes from a single wide
  // glyph.
  EXPECT_GT(gdi_text(canvas, 0, 0, "\xE5\x88\x9D", 0xFFFFFFFF, 20, true), 15);  // 初
  EXPECT_GT(changed_box(canvas).count, 30);
}

}  // namespace
}  // namespace talvok
