// The replay player's banner and the save hint in the replays' overlay: their lines by the
// player's state, what decides that the overlay has anything to draw, the kept picture, and
// sheets at the canvas's size compared with goldens a person has looked at (the test font
// draws boxes for the Latin letters and skips the Japanese ones).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "compose/replay_banner.h"
#include "support/golden_picture.h"
#include "support/menu_disc.h"
#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/menu_pictures/tim2_decode.h"
#include "talvok/overlay/replay_player_overlay.h"

namespace talvok {
namespace {

// A failed decode fails the test but does not stop it; the caller still gets the picture as the
// decoder left it.
MenuPicture decoded(const std::vector<u8>& tim2) {
  MenuPicture picture;
  EXPECT_TRUE(decode_tim2(tim2.data(), tim2.size(), picture));
  return picture;
}

// Builds the menu page font as a PGF file in memory and parses it. The file string has to stay
// alive during the parse, which reads its bytes through a pointer.
PgfFont page_font() {
  const std::string file = test_support::build_pgf(test_support::menu_page_pgf_spec());
  PgfFont font;
  EXPECT_TRUE(parse_pgf(font, {reinterpret_cast<const u8*>(file.data()), file.size()}));
  return font;
}

// A banner in state 2, the running one. At a rate of 30 ticks a second, 300 ticks read 0:10 and
// 3000 read 1:40.
ReplayBanner playing(kelprun::u64 tick, kelprun::u64 ticks, const std::string& speed = "") {
  ReplayBanner b;
  b.state = 2;
  b.tick = tick;
  b.ticks = ticks;
  b.rate = 30;
  b.speed_label = speed;
  return b;
}

// Starts from a banner at tick 90 of 3000 with a speed label, so a state that shows neither time
// nor speed is tested with both present.
ReplayBanner in_state(int state, bool save_offered = false, bool saved = false) {
  ReplayBanner b = playing(90, 3000, "x0.5");
  b.state = state;
  b.save_offered = save_offered;
  b.saved = saved;
  return b;
}

// The hook returns a copy of banner_ on each call, so a test changes what the next draw sees just
// by assigning banner_.
class ReplayBannerTest : public ::testing::Test {
 protected:
  // The resets come before the setup they would otherwise undo: the canvas text before its font is
  // set, the menu pictures before the two are decoded. One test calls this again midway to bring
  // back pictures it dropped.
  void SetUp() override {
    live_switches().reset();
    reset_replay_player_overlay();
    reset_canvas_text();
    use_canvas_pgf_font(&font_);
    reset_menu_pictures();
    MenuPictureSet& set = menu_picture_set();
    set.pictures_loaded = true;
    set.common_window = decoded(test_support::common_window_tim2());
    set.tag_frame = decoded(test_support::tag_frame_tim2());
    host_feature_hooks().replay_banner = [this] { return banner_; };
  }
  // The hook captures this fixture and the canvas text was given the address of font_, so both are
  // let go here, before the fixture is destroyed.
  void TearDown() override {
    host_feature_hooks().replay_banner = nullptr;
    live_switches().reset();
    reset_replay_player_overlay();
    reset_menu_pictures();
    reset_canvas_text();
  }
  // The overlay over a flat grey frame at the canvas's size; empty when it drew nothing.
  std::vector<u32> drawn(int width = 480, int height = 272) {
    std::vector<u32> layer(static_cast<std::size_t>(width) * height, 0);
    if (!replay_player_overlay(layer.data(), width, height)) return {};
    return layer;
  }
  // Returns an empty string when the picture matches, otherwise a text saying what differs, so
  // tests compare the result with "".
  std::string golden(const std::string& name) {
    std::vector<u32> layer = drawn();
    if (layer.empty()) return name + ": nothing drawn";
    // Premultiplied words over grey: the layer's own blend into the frame.
    std::vector<u32> frame(layer.size());
    // The layer's colour already holds its alpha, so only the grey 0x40 is scaled, by 255 - a.
    // With a channel of 128 and alpha 128 that is 128 + 64 * 127 / 255 = 159. The sum stays within
    // its byte as long as no channel exceeds its alpha. The top byte of the frame word is left 0.
    for (std::size_t i = 0; i < layer.size(); ++i) {
      const u32 m = layer[i], a = m >> 24;
      u32 out = 0;
      for (int shift = 0; shift <= 16; shift += 8) out |= ((m >> shift & 0xFF) + 0x40 * (255 - a) / 255) << shift;
      frame[i] = out;
    }
    return test_support::golden_difference(
        frame, 480, 272, TALVOK_OVERLAY_GOLDENS, TALVOK_OVERLAY_ACTUALS, name + ".png",
        [](const std::filesystem::path& path, const std::vector<u8>& rgb, int w, int h) {
          return write_png_rgb(path, rgb, w, h);
        });
  }

  // Lives as long as the fixture because SetUp hands out its address, not a copy.
  PgfFont font_ = page_font();
  ReplayBanner banner_;
};

TEST_F(ReplayBannerTest, TheLinesFollowThePlayersState) {
  struct Case {
    ReplayBanner banner;
    const char* line;
    bool bar;
    const char* end_hint;
    bool pause_hint;
  } cases[] = {
      {playing(300, 3000), "REPLAY  0:10 / 1:40", true, "", true},
      {playing(300, 3000, "x0.5"), "REPLAY  0:10 / 1:40  x0.5", true, "", true},
      {playing(300, 3000, "x2"), "REPLAY  0:10 / 1:40  x2", true, "", true},
      {playing(4000, 3000), "REPLAY  1:40 / 1:40", true, "", true},
      {playing(0, 0), "REPLAY  0:00 / 0:00", true, "", true},
      {in_state(3), "REPLAY  終了 (finished)", false, "× もう一度    ○ リストに戻る", false},
      {in_state(4), "REPLAY  停止 (stopped)", false, "このリプレイはこのビルドに合いません    ×/○ メニューに戻る", false},
      {in_state(5), "REPLAY  メニューに戻ります...", false, "", false},
  };
  // A negative bar_filled means no bar at all, while 0 is a bar with nothing filled, as at 0 of 0
  // ticks. A tick past the total is held to it: 4000 of 3000 still reads 1:40.
  for (const Case& c : cases) {
    const ReplayBannerLines lines = replay_banner_lines(c.banner);
    EXPECT_EQ(lines.line, c.line);
    EXPECT_EQ(lines.bar_filled >= 0, c.bar) << c.line;
    EXPECT_EQ(lines.end_hint, c.end_hint) << c.line;
    EXPECT_EQ(lines.pause_hint, c.pause_hint ? "START 一時停止" : "") << c.line;
  }
}

// The track is as wide as the line's text plus 10, so the expected width is measured from the
// exact time shown: tick 1500 at 30 a second is 0:50, and half the ticks fill half the track. A
// total of 0 must give 0 and not divide.
TEST_F(ReplayBannerTest, TheBarFillsWithTheTicksPlayedAndIsEmptyWithoutATotal) {
  const auto filled = [](const ReplayBanner& b) { return replay_banner_lines(b).bar_filled; };
  const int track = text_width("REPLAY  0:50 / 1:40") + 10;
  EXPECT_EQ(filled(playing(0, 0)), 0);
  EXPECT_EQ(filled(playing(0, 3000)), 0);
  EXPECT_EQ(filled(playing(1500, 3000)), track / 2);
  EXPECT_EQ(filled(playing(3000, 3000)), text_width("REPLAY  1:40 / 1:40") + 10);
  EXPECT_EQ(filled(playing(9000, 3000)), text_width("REPLAY  1:40 / 1:40") + 10) << "past the end counts as the end";
}

// A null layer only asks whether there is something to draw; each case then draws for real, and
// both answers must agree. The save offer counts even in state 0, but not once the replay is
// saved.
TEST_F(ReplayBannerTest, OnlyAShownStateASaveOfferOrAMessageHasAnythingToDraw) {
  struct Case {
    ReplayBanner banner;
    bool shown;
  } cases[] = {
      {in_state(0), false},       {in_state(1), false},        {in_state(2), true},
      {in_state(3), true},        {in_state(4), true},         {in_state(5), true},
      {in_state(6), false},       {in_state(0, true), true},   {in_state(0, true, true), false},
  };
  for (const Case& c : cases) {
    banner_ = c.banner;
    EXPECT_EQ(replay_player_overlay(nullptr, 480, 272), c.shown) << c.banner.state << c.banner.save_offered << c.banner.saved;
    EXPECT_EQ(!drawn().empty(), c.shown) << c.banner.state;
  }
  host_feature_hooks().replay_banner = nullptr;
  EXPECT_FALSE(replay_player_overlay(nullptr, 480, 272)) << "no replay module";
}

// Counts nonzero words in rectangles derived from the measured text. The banner's box is the text
// plus 18 wide and ends at column 476; the hint's is the text plus 20 wide, ends at column 474 and
// starts at row 241.
TEST_F(ReplayBannerTest, TheBannerLiesAtTheTopRightTheSaveHintAtTheBottomRight) {
  const auto inked = [](const std::vector<u32>& layer, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += layer[static_cast<std::size_t>(y) * 480 + x] != 0;
    }
    return count;
  };
  banner_ = playing(300, 3000);
  const std::vector<u32> banner = drawn();
  const int w = text_width("REPLAY  0:10 / 1:40");
  ASSERT_FALSE(banner.empty());
  EXPECT_GT(inked(banner, 476 - (w + 18), 4, 476, 22), 0);
  EXPECT_GT(inked(banner, 6, 254, 6 + text_width("START "), 263), 0) << "the pause key's line";
  EXPECT_EQ(inked(banner, 0, 26, 480, 254), 0) << "nothing between the banner and the pause line";

  banner_ = in_state(0, true);
  const std::vector<u32> hint = drawn();
  const int h = text_width("SELECT  リプレイを保存  Save replay");
  ASSERT_FALSE(hint.empty());
  EXPECT_EQ(inked(hint, 0, 0, 480, 241), 0);
  EXPECT_GT(inked(hint, 454 - h, 241, 474, 264), 0);
  EXPECT_EQ(inked(hint, 0, 241, 454 - h, 272) + inked(hint, 474, 241, 480, 272), 0);
}

// Dropping the menu pictures exposes a needless redraw, since a new picture would come out without
// its panel. Tick 301 still reads 0:10, whereas tick 1500 reads 0:50 and has to replace the kept
// picture.
TEST_F(ReplayBannerTest, TheKeptPictureServesWhileWhatItShowsStaysTheSame) {
  banner_ = playing(300, 3000);
  const std::vector<u32> first = drawn();
  reset_menu_pictures();  // without the pictures a new picture would lose its panel
  EXPECT_EQ(drawn(), first) << "the same line and bar: the kept picture";
  banner_ = playing(301, 3000);
  EXPECT_EQ(drawn(), first) << "a tick that changes neither the time nor the bar";
  banner_ = playing(1500, 3000);
  EXPECT_NE(drawn(), first);
  // At three times the size each canvas pixel covers three by three layer pixels.
  SetUp();
  // The steps of 7 and 5 are not multiples of 3, so the samples land on every row and column
  // position inside the three by three blocks.
  banner_ = playing(300, 3000);
  const std::vector<u32> small = drawn(), large = drawn(1440, 816);
  for (int y = 0; y < 816; y += 7) {
    for (int x = 0; x < 1440; x += 5) {
      ASSERT_EQ(large[static_cast<std::size_t>(y) * 1440 + x], small[static_cast<std::size_t>(y / 3) * 480 + x / 3])
          << x << "," << y;
    }
  }
}

// The finished sheet combines the end line, the save offer and a timed message. The message would
// last 60 seconds, so the switches are reset before the stopped sheet to keep it out of that
// picture.
TEST_F(ReplayBannerTest, EachStateMatchesItsGolden) {
  banner_ = playing(1500, 3000, "x0.5");
  EXPECT_EQ(golden("replay_banner_playing"), "");
  banner_ = in_state(3, true);
  show_timed_message("Replay saved", 60, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
  EXPECT_EQ(golden("replay_banner_finished"), "");
  live_switches().reset();
  banner_ = in_state(4);
  EXPECT_EQ(golden("replay_banner_stopped"), "");
}

}  // namespace
}  // namespace talvok
