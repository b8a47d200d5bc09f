// The disc setup screen's loop on a recording window and a clock that moves 16 ms a frame:
// scripted keys, keys and clicks, the executable appearing or failing to read meanwhile, the
// pick, the refusals, the shots, and how the screen ends.
#include "talvok/host/setup_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/png_reader.h"
#include "support/scoped_environment.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/key_table.h"
#include "talvok/input/keyboard.h"
#include "talvok/setup_screen/setup_pictures.h"
#include "window_host_test.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using platform::WindowEvent;

// A step clock that runs the test's hook at every frame's sleep.
class FrameClock : public StepClock {
 public:
  void sleep_until_ns(kelprun::i64 time_ns) override {
    StepClock::sleep_until_ns(time_ns);
    ++frame;
    if (on_frame) on_frame(frame);
  }
  int frame = 0;
  std::function<void(int)> on_frame;
};

class SetupScreenTest : public WindowHostTest {
 protected:
  SetupScreenTest() {
    reset_setup_pictures();
    open();
    callbacks_.check_disc = [this] { return disc_; };
    callbacks_.check_eboot = [this](std::string& message) {
      ++eboot_checks_;
      if (eboot_) return eboot_(message);
      message = "game/EBOOT.BIN";
      return EbootState::kReady;
    };
    callbacks_.remember_image = [this](const fs::path& path) {
      remembered_ = path;
      return std::string("That file cannot be used: not a disc.");
    };
    // Past a few seconds the test has failed: the window closes.
    clock_.on_frame = [this](int frame) {
      if (frame == 2000) window_->queue_event({WindowEvent::Kind::close});
      if (on_frame_) on_frame_(frame);
    };
  }
  ~SetupScreenTest() override {
    key_table().release_all();
    reset_setup_pictures();
  }
  void ready_disc() {
    disc_.state = DiscCheck::kPreferred;
    disc_.path = "/discs/talvok7.iso";
  }
  bool run() { return run_setup_screen(runtime_, callbacks_, clock_, log_); }
  // A click at a point of the 480 x 272 picture, through the viewport.
  void click_picture(int x, int y) {
    const platform::WindowRect& v = host_state().viewport;
    window_->queue_event({WindowEvent::Kind::left_click, v.left + x * (v.right - v.left) / 480,
                          v.top + y * (v.bottom - v.top) / 272});
  }
  bool said(const std::string& line) const { return log_.str().find(line) != std::string::npos; }

  SetupCallbacks callbacks_;
  DiscCheck disc_;
  std::function<EbootState(std::string&)> eboot_;
  std::function<void(int)> on_frame_;
  FrameClock clock_;
  fs::path remembered_;
  int eboot_checks_ = 0;
};

TEST_F(SetupScreenTest, EverythingReadyStartsOnLaunchAndTheFirstScriptedConfirmLaunches) {
  ready_disc();
  test_support::ScopedEnvironment env;
  env.set("TALVOK_DEV_SETUP_KEYS", ",X,ST");
  EXPECT_TRUE(run());
  EXPECT_TRUE(said("[setup] disc setup screen: image talvok7.iso (state 1), EBOOT state 1\n")) << log_.str();
  EXPECT_TRUE(said("[setup] launching the game\n"));
  EXPECT_EQ(window_->presents().size(), 29u);  // the key acts on the 30th frame, before its picture
  EXPECT_EQ(window_->titles().back(), "TalvokNative");
  EXPECT_EQ(window_->titles()[window_->titles().size() - 2], "TalvokNative \u2014 Disc Setup");
  const HostState& state = host_state();
  EXPECT_FALSE(state.setup_screen_showing);
  EXPECT_EQ(state.setup_fullscreen, 0);
  EXPECT_EQ(keyboard_input().held_mask, 0xFFFFFFFFu);
  EXPECT_TRUE(keyboard_input().escape_latched);
}

TEST_F(SetupScreenTest, AnExecutableCopiedInIsSeenWithinASecondAndAnUnreadableOneSaysWhy) {
  ready_disc();
  int appeared_at = 0;
  eboot_ = [&](std::string& message) -> EbootState {
    if (clock_.frame < 100) return EbootState::kMissing;
    if (clock_.frame < 200) throw kelprun::Error("Cannot read file for SHA-256: game/EBOOT.BIN");
    if (appeared_at == 0) appeared_at = clock_.frame;
    message = "game/EBOOT.BIN";
    return EbootState::kReady;
  };
  // Launch is refused while the executable is missing, then taken once it is there.
  on_frame_ = [&](int frame) {
    key_table().set(vk::kDown, frame == 5);  // onto Launch Game
    if (frame == 10 || (appeared_at != 0 && frame == appeared_at + 2)) {
      key_table().set(vk::kReturn, true);
    } else {
      key_table().set(vk::kReturn, false);
    }
  };
  EXPECT_TRUE(run());
  EXPECT_TRUE(said("[setup] EBOOT state 2\n")) << log_.str();
  EXPECT_TRUE(said("[setup] EBOOT state 1\n"));
  EXPECT_GE(appeared_at, 200);
  EXPECT_LE(appeared_at, 200 + 1000 / 16 + 1);
  EXPECT_TRUE(said("[setup] launching the game\n"));
}

TEST_F(SetupScreenTest, AFrameWithBackHeldIgnoresConfirmAndStartAndExitEndsTheScreen) {
  ready_disc();
  on_frame_ = [&](int frame) {
    const bool both = frame == 5;
    key_table().set(vk::kEscape, both);
    key_table().set(vk::kReturn, both);
    key_table().set(vk::kDown, frame == 8);
    key_table().set(vk::kReturn, both || frame == 11);
  };
  EXPECT_FALSE(run());
  EXPECT_TRUE(said("[setup] exit chosen\n")) << log_.str();
  EXPECT_EQ(window_->presents().size(), 11u);
}

TEST_F(SetupScreenTest, AClickBetweenButtonsDoesNothingAndAClickOnOneActsAtOnce) {
  test_support::ScopedEnvironment env;
  env.set("TALVOK_DEV_SETUP_PICK", "/discs/notes.txt");
  disc_.state = DiscCheck::kNothing;
  on_frame_ = [&](int frame) {
    if (frame == 3) click_picture(113, 200);  // between Browse and Launch
    if (frame == 6) click_picture(150, 200);  // Launch: refused
    if (frame == 9) click_picture(40, 195);   // Browse: the pick
    if (frame == 12) click_picture(250, 200);  // Exit
  };
  EXPECT_FALSE(run());
  EXPECT_EQ(remembered_, fs::path("/discs/notes.txt"));
  EXPECT_TRUE(said("[setup] chosen notes.txt: state 0\n")) << log_.str();
  EXPECT_TRUE(said("[setup] exit chosen\n"));
  // The window's events are taken as a picture is shown: the click after the 12th picture is
  // taken with the 13th and acts in the frame after it.
  EXPECT_EQ(window_->presents().size(), 13u);
  const auto at = [&](std::size_t present, int x, int y) { return window_->presents()[present].pixels[y * 480 + x]; };
  EXPECT_EQ(at(4, 30, 190), 0xE0FCFFu);  // the click between the buttons left the focus on Browse
  EXPECT_EQ(at(4, 12, 230), at(0, 12, 230));  // and showed no notice
  EXPECT_EQ(at(7, 12, 230), 0x48E4FFu);  // the refused launch's notice
}

TEST_F(SetupScreenTest, ShotsAreTakenOfTheIdleScreenAndOfEachChange) {
  test_support::ScopedEnvironment env;
  const fs::path shots = dir_.path() / "made" / "shots";
  env.set("TALVOK_DEV_SETUP_SHOTS", shots.c_str());
  on_frame_ = [&](int frame) {
    key_table().set(vk::kRight, frame == 20);
    if (frame == 40) window_->queue_event({WindowEvent::Kind::close});
  };
  EXPECT_FALSE(run());
  EXPECT_TRUE(said("[setup] window closed\n")) << log_.str();
  EXPECT_TRUE(fs::exists(shots / "setup_000.png"));
  EXPECT_TRUE(fs::exists(shots / "setup_001.png"));
  EXPECT_FALSE(fs::exists(shots / "setup_002.png"));
  const auto first = test_support::read_png(shots / "setup_000.png");
  ASSERT_TRUE(first);
  const std::vector<kelprun::u32>& shown = window_->presents().front().pixels;
  ASSERT_EQ(first->pixels.size(), shown.size() * 3);
  for (std::size_t i = 0; i < shown.size(); i += 997) {
    EXPECT_EQ(first->pixels[i * 3], u8(shown[i] >> 16)) << i;
    EXPECT_EQ(first->pixels[i * 3 + 2], u8(shown[i])) << i;
  }
}

TEST_F(SetupScreenTest, FullscreenIsAskedForAndKeptForTheGame) {
  ready_disc();
  callbacks_.fullscreen = true;
  test_support::ScopedEnvironment env;
  env.set("TALVOK_DEV_SETUP_KEYS", "X");
  EXPECT_TRUE(run());
  EXPECT_TRUE(window_->fullscreen());
  EXPECT_EQ(host_state().setup_fullscreen, 1);
}

TEST(SetupScreenWithoutWindow, ReturnsAtOnce) {
  reset_host();
  kelprun::Runtime runtime(0x2000000);
  SetupCallbacks callbacks;
  StepClock clock;
  std::ostringstream log;
  EXPECT_FALSE(run_setup_screen(runtime, callbacks, clock, log));
  EXPECT_EQ(log.str(), "");
}

}  // namespace
}  // namespace talvok
