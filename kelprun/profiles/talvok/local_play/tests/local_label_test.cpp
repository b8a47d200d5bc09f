// The title menu's label: the picture's refusals, both labels in the machine's fonts (the
// Japanese and, translated, the Latin ones) converted into the picture's own colours, the
// nearest colour's ties, the fitting of a label that fits only at 11 pixels, and the decoded
// picture against a golden a person has looked at.
#include "talvok/local_play/local_label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "fixed_advance_rasterizer.h"
#include "input_fixture.h"
#include "support/golden_picture.h"
#include "support/menu_disc.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/text/system_text.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

constexpr std::size_t kRecordHeader = 80;

// A menu-like palette: index 0 transparent black, then opaque greys to white, then black of
// rising alpha for outlines and shadows, and a few of the menu's blues.
std::vector<u32> game_palette() {
  std::vector<u32> palette(256);
  for (u32 i = 1; i < 128; ++i) {
    const u32 grey = i * 2;
    palette[i] = 0x80000000u | grey << 16 | grey << 8 | grey;
  }
  for (u32 i = 128; i < 240; ++i) palette[i] = (i - 128) << 24;
  for (u32 i = 240; i < 256; ++i) palette[i] = 0x80000000u | (i - 240) * 4 << 8 | (0x60 + (i - 240) * 8);
  return palette;
}

// The pack entry's record of a 256 x 128 picture: the menu's frame around an empty label strip.
std::vector<u8> menu_picture(const std::vector<u32>& palette) {
  std::vector<u8> indices(256 * 128, 0);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 256; ++x) {
      const bool strip = y >= 102 && y <= 123 && x <= 201;
      if (!strip) indices[static_cast<std::size_t>(y * 256 + x)] = static_cast<u8>(240 + (x + y) % 16);
    }
  }
  std::vector<u8> record(kRecordHeader, 0);
  const std::vector<u8> tim2 = test_support::indexed_tim2(256, 128, palette, indices);
  record.insert(record.end(), tim2.begin(), tim2.end());
  return record;
}

std::size_t pixel_offset(const std::vector<u8>& record) {
  kelprun::u16 header_size = 0;
  std::memcpy(&header_size, record.data() + 96 + 12, 2);
  return 96 + header_size;
}

// The picture's palette indices.
std::vector<u8> indices_of(const std::vector<u8>& record) {
  const std::size_t at = pixel_offset(record);
  return {record.begin() + static_cast<std::ptrdiff_t>(at), record.begin() + static_cast<std::ptrdiff_t>(at + 0x8000)};
}

class LocalLabel : public ::testing::Test {
 protected:
  std::vector<u32> palette = game_palette();
  std::vector<u8> record = menu_picture(palette);
  std::string message;
};

TEST_F(LocalLabel, PicturesItCannotPaintAreRefusedWithTheirMessage) {
  struct Case {
    std::function<void(std::vector<u8>&)> spoil;
    const char* message;
  };
  const std::size_t pixels = pixel_offset(record);
  const Case cases[] = {
      {[](std::vector<u8>& r) { r.resize(143); }, "not a TIM2 picture"},
      {[](std::vector<u8>& r) { r[80] = 'X'; }, "not a TIM2 picture"},
      {[](std::vector<u8>& r) { r.resize(r.size() - 1); }, "not the 256x128 picture of 256 colours expected"},
      {[](std::vector<u8>& r) { r[96 + 20] = 128; }, "not the 256x128 picture of 256 colours expected"},
      {[](std::vector<u8>& r) { r[96 + 19] = 4; }, "not the 256x128 picture of 256 colours expected"},
      {[pixels](std::vector<u8>& r) { r[pixels + 110 * 256 + 50] = 7; }, "the label's rows are not empty"},
      {[pixels](std::vector<u8>& r) { r[pixels + 123 * 256 + 201] = 7; }, "the label's rows are not empty"},
  };
  testing::FixedAdvanceRasterizer text({"Yu Gothic"});
  for (const Case& c : cases) {
    std::vector<u8> spoiled = record;
    c.spoil(spoiled);
    const std::vector<u8> before = spoiled;
    message.clear();
    EXPECT_FALSE(draw_local_label(spoiled, message, false, &text));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(spoiled, before);
  }
  // Just outside the strip is the menu's own.
  record[pixels + 101 * 256 + 50] = 7;
  record[pixels + 110 * 256 + 202] = 7;
  EXPECT_TRUE(draw_local_label(record, message, false, &text)) << message;
}

TEST_F(LocalLabel, WithoutAFontOrACanvasNothingIsDrawn) {
  struct Case {
    std::set<std::string> faces;
    std::u16string missing;
    bool translated;
    bool no_canvas;
    const char* message;
  };
  const Case cases[] = {
      {{}, u"", false, false, "no Japanese font with the label's characters (Yu Gothic, Meiryo, MS Gothic)"},
      {{"Meiryo"}, u"戦", false, false, "no Japanese font with the label's characters (Yu Gothic, Meiryo, MS Gothic)"},
      {{"Yu Gothic"}, u"", true, false, "no Latin font for the label (Segoe UI, Arial, Tahoma)"},
      {{"Yu Gothic"}, u"", false, true, "no canvas to draw the label on"},
  };
  for (const Case& c : cases) {
    testing::FixedAdvanceRasterizer text(c.faces);
    text.missing_glyphs = c.missing;
    std::vector<u8> copy = record;
    message.clear();
    EXPECT_FALSE(draw_local_label(copy, message, c.translated, c.no_canvas ? nullptr : &text));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(copy, record);
  }
}

TEST_F(LocalLabel, ALabelThatFitsOnlyAt11PixelsIsDrawnAt11) {
  testing::FixedAdvanceRasterizer text({"Meiryo"});
  const std::string_view faces[] = {"Yu Gothic", "Meiryo"};
  testing::CapturedStdout out;
  // 15 characters: 6 pixels each at 12 and 13 pixels is 90, past 88 - 4; 5 each at 11 is 75.
  const std::optional<LabelInk> ink = fit_label(text, faces, u"ABCDEFGHIJKLMNO", 88);
  ASSERT_TRUE(ink.has_value());
  EXPECT_EQ(ink->pixel_height, 11);
  EXPECT_EQ(ink->text_width, 75);
  EXPECT_EQ(ink->top, 1);
  EXPECT_EQ(ink->bottom, 9);
  EXPECT_EQ(text.opened, (std::vector<std::string>{"Yu Gothic/15/700", "Yu Gothic/14/700", "Yu Gothic/13/700",
                                                   "Yu Gothic/12/700", "Yu Gothic/11/700", "Meiryo/15/700",
                                                   "Meiryo/14/700", "Meiryo/13/700", "Meiryo/12/700",
                                                   "Meiryo/11/700"}));
  EXPECT_EQ(out.take(), "[local] label drawn in Noto Sans CJK JP at 11 px: 75x9\n");
}

TEST_F(LocalLabel, OnEqualDistancesTheLowerIndexWins) {
  palette[40] = palette[20] = 0x80FFFFFFu;  // two whites: only the first is used
  palette[200] = palette[150] = 0x40000000u;
  record = menu_picture(palette);
  testing::FixedAdvanceRasterizer text({"Yu Gothic"});
  ASSERT_TRUE(draw_local_label(record, message, false, &text)) << message;
  const std::vector<u8> indices = indices_of(record);
  EXPECT_NE(std::count(indices.begin(), indices.end(), 20), 0);
  EXPECT_EQ(std::count(indices.begin(), indices.end(), 40), 0);
  EXPECT_EQ(std::count(indices.begin(), indices.end(), 200), 0);
}

// The machine's fonts (pinned for the tests): both labels, their lines, the strip's pixels
// outside ink and outline left at index 0, everything outside the strip untouched.
TEST_F(LocalLabel, BothLabelsAreDrawnInTheMachinesFonts) {
  std::unique_ptr<TextRasterizer> text = make_system_text_rasterizer();
  ASSERT_NE(text, nullptr);
  struct Case {
    bool translated;
    const char* family;
    const char* golden;
  };
  const Case cases[] = {{false, "Noto Sans CJK JP", "local_label_japanese.png"},
                        {true, "Liberation Sans", "local_label_translated.png"}};
  for (const Case& c : cases) {
    std::vector<u8> painted = record;
    testing::CapturedStdout out;
    ASSERT_TRUE(draw_local_label(painted, message, c.translated, text.get())) << message;
    const std::string log = out.take();
    const std::string prefix = std::string("[local] label drawn in ") + c.family + " at ";
    EXPECT_EQ(log.find(prefix), 0u) << log;
    EXPECT_NE(log.find(prefix, 1), std::string::npos) << log;
    const std::vector<u8> before = indices_of(record), after = indices_of(painted);
    int inked = 0, blank = 0;
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 256; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * 256 + x);
        const bool composed = y >= 104 && y <= 121 && (x < 88 || (x >= 96 && x < 200));
        if (!composed) {
          EXPECT_EQ(after[i], before[i]) << x << "," << y;
          continue;
        }
        inked += after[i] >= 100 && after[i] < 128;  // light greys: the ink
        blank += after[i] == 0;
      }
    }
    EXPECT_GT(inked, 40);
    EXPECT_GT(blank, 1000);
    // The picture as the menu shows it, over a dark grey.
    std::vector<u32> frame(256 * 128);
    for (std::size_t i = 0; i < frame.size(); ++i) {
      const u32 colour = palette[after[i]];
      const float a = std::min(static_cast<float>(colour >> 24) / 128.0f, 1.0f);
      u32 pixel = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const float channel = a * static_cast<float>((colour >> shift) & 0xFF) + (1 - a) * 0x30;
        pixel |= static_cast<u32>(channel + 0.5f) << shift;
      }
      frame[i] = pixel;
    }
    EXPECT_EQ(test_support::golden_difference(frame, 256, 128, TALVOK_LABEL_GOLDENS, TALVOK_LABEL_ACTUALS, c.golden,
                                              [](const std::filesystem::path& path, const std::vector<u8>& rgb, int w,
                                                 int h) { return write_png_rgb(path, rgb, w, h); }),
              "");
  }
}

}  // namespace
}  // namespace talvok
