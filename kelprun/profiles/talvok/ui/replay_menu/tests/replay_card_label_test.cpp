// The card's mode label: the model picture's check, each text's font message, the log lines,
// the palette and index formulas against the raster's planes, and the label in the machine's
// fonts as goldens (the default Japanese look and a Latin one).
#include "talvok/replay_menu/replay_card_label.h"

#include <gtest/gtest.h>

#include <set>

#include "fixed_advance_rasterizer.h"
#include "support/golden_picture.h"
#include "support/menu_disc.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/replay_menu/picture_entry.h"
#include "talvok/replay_menu/replay_ui_state.h"
#include "talvok/text/system_text.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

// Makes a set with one picture whose pixels are all index 3. The label code must overwrite each of
// them, since a leftover 3 would count as name ink outside the name's place.
std::vector<u8> title_set(int width, int height) {
  std::vector<u32> palette(256, 0x80FFFFFF);
  palette[0] = 0;
  return asset_writer::write_ttd(
      {{"menu_mode_01", test_support::indexed_tim2(width, height, palette, std::vector<u8>(static_cast<std::size_t>(width) * height, 3))}});
}

// One face from each of the five lists in the label code, so all three texts can be drawn in
// Japanese or Latin.
const std::set<std::string> kEveryFace = {"Times New Roman", "Arial Black", "@HGS行書体", "Arial Narrow", "Yu Gothic"};

class ReplayCardLabelTest : public ::testing::Test {
 protected:
  // The look lives in process-wide state, so it is reset before each test and again afterwards,
  // leaving nothing for other tests.
  void SetUp() override { replay_ui_state() = ReplayUiState{}; }
  void TearDown() override { replay_ui_state() = ReplayUiState{}; }
  void look(const std::string& english, const std::string& title, const std::string& description) {
    // Sets the very object that card_look() returns, which is how the texts reach the code under
    // test.
    CardLook& look = replay_ui_state().card.look;
    look.english = english;
    look.shown_title = title;
    look.shown_description = description;
  }
  bool make(testing::FixedAdvanceRasterizer& text, std::vector<u8>& out, std::string& message, std::string* log = nullptr) {
    ::testing::internal::CaptureStdout();
    // The capture ends before the result is returned, on success and failure alike, so the next
    // call can start its own.
    const bool made = replay_card_mode_label(set_, out, message, text);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    if (log != nullptr) *log = printed;
    return made;
  }
  std::vector<u8> set_ = title_set(512, 256);
};

TEST_F(ReplayCardLabelTest, EachMissingPieceGivesItsMessage) {
  struct Case {
    const char* what;
    std::set<std::string> faces;
    std::string english, title, description;
    std::u16string missing;
    std::string message;
  };
  // The texts are drawn in the order name, label, ticker, so each case supplies what the earlier
  // steps need and lacks the piece under test. Arial ends all three Latin lists and would rescue
  // them, so the two missing Latin face cases use Georgia, or Arial Black with Times New Roman,
  // instead. Empty titles and tickers count as Latin and get the Latin message even with every
  // face present.
  const Case cases[] = {
      {"no faces", {}, "Replays", "リプレイ", "観る", u"", "no font for the English name"},
      {"an empty name", kEveryFace, "", "リプレイ", "観る", u"", "no font for the English name"},
      {"no vertical face", {"Arial", "Yu Gothic"}, "Replays", "リプレイ", "観る", u"", "no Japanese font with the label's characters"},
      {"a character no face has", kEveryFace, "Replays", "リプ☃", "観る", u"☃", "no Japanese font with the label's characters"},
      {"no Latin label face", {"Georgia", "Yu Gothic"}, "Replays", "Replays", "観る", u"", "no Latin font for the label"},
      {"an empty title", kEveryFace, "Replays", "", "観る", u"", "no Latin font for the label"},
      {"no Latin ticker face", {"Arial Black", "Times New Roman"}, "Replays", "Replays", "Watch", u"", "no Latin font for the ticker line"},
      {"no Japanese ticker face", {"Arial Black", "Times New Roman"}, "Replays", "Replays", "観る", u"",
       "no Japanese font with the ticker line's characters"},
      {"an empty ticker", kEveryFace, "Replays", "Replays", "", u"", "no Latin font for the ticker line"},
  };
  for (const Case& c : cases) {
    // A new rasterizer for each case, so its faces and missing characters do not carry over.
    testing::FixedAdvanceRasterizer text(c.faces);
    text.missing_glyphs = c.missing;
    look(c.english, c.title, c.description);
    std::vector<u8> out;
    std::string message;
    EXPECT_FALSE(make(text, out, message)) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
  }
  testing::FixedAdvanceRasterizer text(kEveryFace);
  look("Replays", "リプレイ", "観る");
  // Each pair has one side right and the other halved, so both the width and the height are shown
  // to be checked.
  for (const auto& [width, height] : {std::pair{256, 256}, std::pair{512, 128}}) {
    set_ = title_set(width, height);
    std::vector<u8> out;
    std::string message;
    EXPECT_FALSE(make(text, out, message));
    EXPECT_EQ(message, "no menu_mode_01 to make it like");
  }
  // This picture has the right size, so only its name can cause the refusal.
  set_ = asset_writer::write_ttd({{"menu_mode_02", test_support::indexed_tim2(512, 256, {0}, std::vector<u8>(512 * 256))}});
  std::vector<u8> out;
  std::string message;
  EXPECT_FALSE(make(text, out, message));
  EXPECT_EQ(message, "no menu_mode_01 to make it like");
}

TEST_F(ReplayCardLabelTest, ThePaletteAndPixelsFollowTheirFormulas) {
  testing::FixedAdvanceRasterizer text(kEveryFace);
  look("Replays", "リプレイ", "保存したバトル");
  std::vector<u8> out;
  std::string message, log;
  ASSERT_TRUE(make(text, out, message, &log)) << message;
  // The name is logged in capitals although the look says "Replays". The face's three Japanese
  // characters print as three question marks, one per character and not per byte.
  EXPECT_EQ(log,
            "[replay card] name \"REPLAYS\" in Liberation Serif\n[replay card] label in @HGS???\n"
            "[replay card] ticker line in Noto Sans CJK JP\n");
  PictureEntryInfo info;
  ASSERT_TRUE(check_picture_entry(out, info));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + 16)), "menu_mode_10");

  // Each row is the fill and then the outline of the name, Japanese label and ticker styles. The
  // numbers are repeated from the label code, so a change of style there needs the same change
  // here.
  const float styles[3][6] = {{26, 34, 96, 250, 250, 255}, {51, 23, 58, 255, 255, 255}, {255, 255, 255, 36, 36, 44}};
  // Runs over all 256 entries, so entry 0 and entries 241 to 255 are checked to be zero as well.
  for (int i = 0; i < 256; ++i) {
    // Palette entries are stored at their exchanged positions, so index 8 is read from entry 16.
    const u8* stored = out.data() + info.palette_offset + csm1_position(i) * 4;
    std::array<int, 4> expected{};
    if (i >= 1 && i <= 240) {
      const int j = i - 1;
      const float* style = styles[j / 80];
      const float s = static_cast<float>((j / 10) % 8) / 7;
      for (int k = 0; k < 3; ++k) expected[k] = static_cast<int>(s * (style[k] - style[k + 3]) + style[k + 3] + 0.5f);
      expected[3] = static_cast<int>((j % 10 + 1) / 10.0f * 128 + 0.5f);
    }
    ASSERT_EQ((std::array<int, 4>{stored[0], stored[1], stored[2], stored[3]}), expected) << i;
  }

  // Every used index lies in its text's place: the name top left, the label down the right
  // edge, the ticker along the bottom; indices past 240 never occur.
  std::array<int, 3> per_layer{};
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 512; ++x) {
      const u8 index = out[info.pixel_offset + static_cast<std::size_t>(y) * 512 + x];
      // Index 0 is the transparent ground and may lie anywhere.
      if (index == 0) continue;
      ASSERT_LE(index, 240) << x << "," << y;
      // Taking off 1 first keeps index 80 in layer 0 and puts 81 in layer 1.
      const int layer = (index - 1) / 80;
      ++per_layer[static_cast<std::size_t>(layer)];
      // The label's mask starts at x = 483 or further right, being at most 26 wide and centred in
      // the last 32 columns. The bound of 476 leaves some room to the left for its outline.
      const bool in_place = layer == 0   ? x < 178 && y < 18
                            : layer == 1 ? x >= 476 && y < 238
                                         : x < 480 && y >= 238;
      EXPECT_TRUE(in_place) << "layer " << layer << " at " << x << "," << y;
    }
  }
  // Without this an empty picture would pass, because the loop above skips blank pixels.
  for (int count : per_layer) EXPECT_GT(count, 0);
  // The fixed boxes' full ink inside the name: fill at full opacity, index 10 + 70 + 1 - 1.
  EXPECT_EQ(out[info.pixel_offset + 9 * 512 + 6], 80);
}

// The label over a mid grey, as the title menu would lay it, for the eye and the golden.
std::vector<u32> shown(const std::vector<u8>& entry) {
  PictureEntryInfo info;
  EXPECT_TRUE(check_picture_entry(entry, info));
  std::vector<u32> frame(512 * 256);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const u8* c = entry.data() + info.palette_offset + csm1_position(entry[info.pixel_offset + i]) * 4;
    // Brings the palette's alpha from 0 to 128 up to 0 to 255: 128 gives 255 and 13 gives 25. An
    // alpha above 128 would make 255 - a wrap around.
    const u32 a = c[3] * 255u / 128u;
    u32 rgb = 0;
    // Red is shifted in first, so the frame holds it in bits 16 to 23.
    for (int k = 0; k < 3; ++k) rgb = (rgb << 8) | ((c[k] * a + 0x60 * (255 - a)) / 255);
    frame[i] = rgb;
  }
  return frame;
}

// Uses the system rasterizer instead of the fixed-advance one, so the result depends on the
// installed fonts. The expected log names the faces the goldens were drawn with, which tells a
// change of font from a change in the drawing.
TEST_F(ReplayCardLabelTest, TheDefaultAndALatinLabelInTheMachinesFonts) {
  const std::unique_ptr<TextRasterizer> text = make_system_text_rasterizer();
  ASSERT_NE(text, nullptr);
  struct Case {
    const char* golden;
    std::string translated_title;
    std::string translated_description;
    std::string log;
  };
  const Case cases[] = {
      {"label_default.png", "", "",
       "[replay card] name \"REPLAYS\" in Liberation Serif\n[replay card] label in @Noto Serif CJK JP\n"
       "[replay card] ticker line in Noto Sans CJK JP\n"},
      {"label_latin.png", "Replays", "Watch the battles you saved",
       "[replay card] name \"REPLAYS\" in Liberation Serif\n[replay card] label in Liberation Sans\n"
       "[replay card] ticker line in Liberation Sans Narrow\n"},
  };
  for (const Case& c : cases) {
    // The first case leaves both translations empty and the flag off, so the default Japanese
    // texts are shown. The second turns the flag on, which takes the Latin path with its clockwise
    // turn. The English name stays REPLAYS in both.
    replay_ui_state().card = parse_card_config(
        "translated_title " + c.translated_title + "\ntranslated_description " + c.translated_description + "\n",
        !c.translated_title.empty());
    std::vector<u8> out;
    std::string message;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(replay_card_mode_label(set_, out, message, *text)) << message;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
    const auto save = [](const std::filesystem::path& path, const std::vector<u8>& rgb, int width, int height) {
      return write_png_rgb(path, rgb, width, height);
    };
    // An empty string means that the picture matches its golden.
    EXPECT_EQ(test_support::golden_difference(shown(out), 512, 256, TALVOK_REPLAY_MENU_GOLDENS, TALVOK_REPLAY_MENU_ACTUALS,
                                              c.golden, save),
              "");
  }
}

}  // namespace
}  // namespace talvok
