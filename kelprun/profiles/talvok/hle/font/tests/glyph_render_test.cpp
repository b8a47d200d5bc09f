// Drawing a glyph into the game's glyph image: sub-pixel spread, clips, pixel formats and the
// bounds of guest memory.
#include <gtest/gtest.h>

#include <span>

#include "kelprun/runtime.h"
#include "support/pgf_builder.h"
#include "talvok/font/glyph_render.h"

namespace talvok {
namespace {

constexpr u32 kBuffer = 0x08900000;
constexpr u32 kLine = 16;

class GlyphRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::PgfSpec spec;
    spec.glyphs = {test_support::pgf_glyph('a', {"f5", "a3"}),
                   test_support::pgf_glyph('b', {"ffff", "ffff", "ffff"})};
    const std::string file = test_support::build_pgf(spec);
    ASSERT_TRUE(parse_pgf(font, {reinterpret_cast<const u8*>(file.data()), file.size()}));
  }

  GlyphImage image(u32 format, i32 x, i32 y, u32 buffer = kBuffer) const {
    return {format, x, y, 8, 4, kLine, buffer};
  }
  void draw(const GlyphImage& i, GlyphClip clip = {0, 0, -1, -1}, u32 code = 'a') {
    render_glyph(font, rt, i, clip, code, -1);
  }
  u32 byte(u32 x, u32 y, u32 buffer = kBuffer) const { return rt.memory.load8(buffer + y * kLine + x); }
  std::vector<u32> row(u32 y, u32 count = 4, u32 buffer = kBuffer) const {
    std::vector<u32> out;
    for (u32 x = 0; x < count; ++x) out.push_back(byte(x, y, buffer));
    return out;
  }

  kelprun::Runtime rt{0x2000000};
  PgfFont font;
};

TEST_F(GlyphRenderTest, EightBitPixelsAreTimesSeventeenAndSaturate) {
  draw(image(2, 0, 0));
  EXPECT_EQ(row(0), (std::vector<u32>{255, 85, 0, 0}));
  EXPECT_EQ(row(1), (std::vector<u32>{170, 51, 0, 0}));
  draw(image(2, 0, 0));
  EXPECT_EQ(row(0), (std::vector<u32>{255, 170, 0, 0}));
  EXPECT_EQ(row(1), (std::vector<u32>{255, 102, 0, 0}));
}

TEST_F(GlyphRenderTest, FourBitNibblesEvenXLowAndSaturate) {
  draw(image(0, 0, 0));
  EXPECT_EQ(byte(0, 0), 0x5Fu);
  draw(image(0, 1 << 6, 2 << 6));  // odd x: the high nibble, then the next byte's low one
  EXPECT_EQ(byte(0, 2), 0xF0u);
  EXPECT_EQ(byte(1, 2), 0x05u);
  draw(image(0, 0, 0));
  EXPECT_EQ(byte(0, 0), 0xAFu);  // 15 + 15 stays 15, 5 + 5 is 10
}

// At 1.25 pixels each column spreads over two buffer columns with weights 48/64 and 16/64,
// and one column more than the glyph's width is drawn.
TEST_F(GlyphRenderTest, FractionalXSpreadsOverTwoColumns) {
  draw(image(2, 0x50, 0));
  EXPECT_EQ(row(0, 5), (std::vector<u32>{0, (48 * 255 + 63) >> 6, ((48 * 85 + 63) >> 6) + ((16 * 255) >> 6),
                                         (16 * 85) >> 6, 0}));
}

struct ClipCase {
  const char* name;
  GlyphClip clip;
  i32 x, y;  // 26.6
  std::vector<std::vector<u32>> rows;  // the first 4 bytes of rows 0 to 3
};

TEST_F(GlyphRenderTest, ClipRectangles) {
  const std::vector<u32> zero = {0, 0, 0, 0};
  const std::vector<u32> full = {255, 255, 255, 255};
  const ClipCase cases[] = {
      {"whole buffer", {0, 0, -1, -1}, 0, 0, {full, full, full, zero}},
      {"a negative origin is raised to 0, the size kept", {-5, -5, 2, 2}, 0, 0, {{255, 255, 0, 0}, {255, 255, 0, 0}, zero, zero}},
      {"inner rectangle", {1, 1, 2, 1}, 0, 0, {zero, {0, 255, 255, 0}, zero, zero}},
      {"clip at the glyph's position", {2, 1, 8192, 8192}, 1 << 6, 1 << 6, {zero, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}}},
      {"empty width", {0, 0, 0, 8}, 0, 0, {zero, zero, zero, zero}},
      {"glyph left of the buffer", {0, 0, -1, -1}, -2 << 6, 0, {{255, 255, 0, 0}, {255, 255, 0, 0}, {255, 255, 0, 0}, zero}},
      {"glyph above the buffer", {0, 0, -1, -1}, 0, -2 << 6, {full, zero, zero, zero}},
      {"glyph past the buffer's height", {0, 0, -1, -1}, 0, 2 << 6, {zero, zero, full, full}},
  };
  for (const ClipCase& c : cases) {
    rt.memory.zero(kBuffer, kLine * 8);
    draw(image(2, c.x, c.y), c.clip, 'b');
    for (u32 y = 0; y < 4; ++y) EXPECT_EQ(row(y), c.rows[y]) << c.name << " row " << y;
    EXPECT_EQ(byte(0, 4), 0u) << c.name << ": nothing below the buffer's height";
  }
}

TEST_F(GlyphRenderTest, OtherFormatsAndUnknownCodesDrawNothing) {
  draw(image(1, 0, 0));
  draw(image(3, 0, 0));
  draw(image(2, 0, 0), {0, 0, -1, -1}, 'z');
  EXPECT_EQ(row(0), (std::vector<u32>{0, 0, 0, 0}));
}

// The buffer runs off the end of RAM: the rows inside are drawn, nothing else is touched.
TEST_F(GlyphRenderTest, ABufferHalfOutsideGuestMemoryIsWrittenOnlyInside) {
  const u32 end = kelprun::GuestMemory::kRamStart + rt.memory.ram_size();
  const u32 buffer = end - kLine - 1;  // row 0 inside but its last byte, row 1 outside
  GlyphImage i{2, 0, 0, 2, 4, kLine, buffer};
  draw(i);
  EXPECT_EQ(row(0, 2, buffer), (std::vector<u32>{255, 85}));
  EXPECT_FALSE(rt.stopped());
  // The sums of address and line offset would wrap 32 bits.
  GlyphImage high{2, 0, 0, 8, 4, 0xFFFF, 0xFFFFFFF0};
  draw(high);
  GlyphImage wide{2, 0x7FFFFFC0, 0x7FFFFFC0, 0xFFFF, 0xFFFF, 0xFFFF, kBuffer};
  draw(wide, {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF});
  EXPECT_FALSE(rt.stopped());
}

TEST_F(GlyphRenderTest, VideoMemoryBuffersGetTheSamePixels) {
  const u32 video = kelprun::GuestMemory::kVideoStart + 0x1000;
  draw(image(2, 0x50, 0, video));
  draw(image(2, 0x50, 0));
  EXPECT_EQ(row(0, 5, video), row(0, 5));
  EXPECT_EQ(row(1, 5, video), row(1, 5));
}

}  // namespace
}  // namespace talvok
