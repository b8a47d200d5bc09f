/*
 * Tests the fades to and from black, played into a recording window on a stepped clock.
 * box_to_screen brings a picture to 480x272, present_dimmed shows one scaled by a level from 0 to
 * 256, and the two curtain functions show a run of such pictures at 16 ms a frame. The fixture's
 * picture is one flat colour, so pixel 0 of a recorded present stands for the whole of it.
 */
#include "talvok/host/host_curtains.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kelprun/runtime.h"
#include "step_clock.h"
#include "window_host_test.h"
#include "talvok/host/host_state.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/platform/recording_host_window.h"

namespace talvok {
namespace {

using kelprun::u32;
using platform::RecordingHostWindow;

constexpr std::size_t kScreenPixels = 480 * 272;

TEST(BoxToScreen, AveragesEachBlockAndRepeatsSmallPictures) {
  // 960x544: each 2x2 block holds 0, 1, 2 and 4 in every channel; the integer mean is 1.
  std::vector<u32> large(960 * 544);
  for (int y = 0; y < 544; ++y) {
    for (int x = 0; x < 960; ++x) {
      // The last term lifts the odd corner from 3 to 4. The mean is then 7 / 4 = 1.75, which tells
      // cutting (1) from rounding (2).
      const u32 v = static_cast<u32>((y % 2) * 2 + (x % 2)) + (x % 2 == 1 && y % 2 == 1 ? 1 : 0);
      large[static_cast<std::size_t>(y) * 960 + x] = v << 16 | v << 8 | v;
    }
  }
  EXPECT_EQ(box_to_screen(large.data(), 960, 544), std::vector<u32>(kScreenPixels, 0x010101));
  // 240x136: every source pixel covers a 2x2 block of the screen.
  std::vector<u32> small(240 * 136);
  for (std::size_t i = 0; i < small.size(); ++i) small[i] = static_cast<u32>(i) & 0xFFFFFF;
  const std::vector<u32> grown = box_to_screen(small.data(), 240, 136);
  EXPECT_EQ(grown[0], small[0]);
  // Index 481 is row 1, column 1, the far corner of the first 2x2 block; index 2 begins the next
  // block.
  EXPECT_EQ(grown[481], small[0]);
  EXPECT_EQ(grown[2], small[1]);
  EXPECT_EQ(grown[271 * 480 + 479], small[135 * 240 + 239]);
}

class Curtains : public WindowHostTest {
 protected:
  Curtains() { picture_.assign(kScreenPixels, 0x00FF8040); }

  void open() {
    HostWindowEnvironment environment;
    environment.menu_shot_dir = (dir_.path() / "menu").string();
    WindowHostTest::open(environment);
  }

  // at() throws when fewer pictures were shown, so a fade that is too short fails the test instead
  // of reading past the end.
  u32 shown(std::size_t present) const { return window_->presents().at(present).pixels[0]; }

};

TEST_F(Curtains, DimmingScalesEveryChannelAndClampsTheLevel) {
  open();
  // A channel becomes its value x level / 256, cut: at 254, 255 gives 253 (0xFD), 128 gives 127
  // and 64 gives 63. Levels outside 0 to 256 are brought to the nearer end.
  const struct {
    int level;
    u32 pixel;
  } cases[] = {{256, 0xFF8040}, {128, 0x7F4020}, {254, 0xFD7F3F}, {0, 0}, {-5, 0}, {999, 0xFF8040}};
  for (const auto& c : cases) {
    present_dimmed(picture_.data(), c.level, false);
    EXPECT_EQ(shown(window_->presents().size() - 1), c.pixel) << c.level;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "menu" / "menu_000.png"));
}

TEST_F(Curtains, FadeOutDimsTheShownPictureOverThirteenFrames) {
  open();
  const std::vector<u32> game(960 * 544, 0x00FF8040);
  ASSERT_TRUE(curtain_fade_out(runtime_, game, 960, 544, clock_, log_));
  ASSERT_EQ(window_->presents().size(), 13u);
  EXPECT_EQ(shown(0), 0xFD7F3Fu);  // level 254
  EXPECT_EQ(shown(12), 0u);
  for (std::size_t i = 1; i < 13; ++i) EXPECT_LE(shown(i) & 0xFF, shown(i - 1) & 0xFF);
  EXPECT_EQ(clock_.now - StepClock::kStartNs, 13 * 16'000'000);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "menu" / "menu_000.png"));  // step 9
  EXPECT_EQ(log_.str(), "[host] curtain: faded out over 13 frames\n");
  // Without a picture the curtain is black from the start.
  ASSERT_TRUE(curtain_fade_out(runtime_, {}, 0, 0, clock_, log_));
  // The recording still holds the first thirteen presents, so index 13 is the first one of the
  // second fade.
  EXPECT_EQ(shown(13), 0u);
}

TEST_F(Curtains, ClosingTheWindowDuringAFadeStopsIt) {
  open();
  window_->queue_event({platform::WindowEvent::Kind::close});
  EXPECT_FALSE(curtain_fade_out(runtime_, picture_, 480, 272, clock_, log_));
  EXPECT_EQ(runtime_.error_text(), "The window was closed");
  // No second close event is queued: the host remembers that the window was closed.
  EXPECT_FALSE(curtain_fade_in(clock_.now, picture_.data(), clock_, log_));
  EXPECT_TRUE(window_->presents().empty());
  EXPECT_EQ(log_.str(), "");
}

TEST_F(Curtains, FadeInWaitsOutTheBlackThenBringsThePictureUp) {
  open();
  // Black for 50 ms already: frames 3 to 6 of the seven black ones remain.
  ASSERT_TRUE(curtain_fade_in(clock_.now - 50'000'000, picture_.data(), clock_, log_));
  ASSERT_EQ(window_->presents().size(), 4u + 13u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(shown(i), 0u);
  // At level 38, 255 gives 37 (0x25), 128 gives 19 (0x13) and 64 gives 9.
  EXPECT_EQ(shown(4), 0x251309u);  // level 38: 256 x (1 - (12/13)^2), rounded
  EXPECT_EQ(shown(16), 0xFF8040u);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "menu" / "menu_000.png"));  // black frame 3
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "menu" / "menu_001.png"));  // step 4
  EXPECT_EQ(log_.str(), "[host] curtain: lobby faded in\n");
  reset_host();
  EXPECT_TRUE(curtain_fade_in(0, picture_.data(), clock_, log_));  // no window: nothing to do
}

}  // namespace
}  // namespace talvok
