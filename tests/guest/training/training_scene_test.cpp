// TalvokNative as a child on the training scene, in a window on a private X server, with meter
// shots on: the paused game's training tools panel in the first dumps; keys and a click sent by
// xdotool: F5 switches the frame meter, F3 pauses the game and then runs exactly one frame, a
// click on the panel's first row switches the meter back, F2 resumes; the exit report counts
// each and the settings file keeps the meter's last state. The window's picture while paused
// equals its golden below the scene's frame bar
// and the meter's notice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/golden_picture.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/text_contains.h"
#include "support/xvfb_server.h"
#include "talvok/gpu/png_writer.h"
#include "training_scene.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kWidth = 480, kHeight = 272;
// The rows below the frame bar and the notice a switched meter shows for a while.
constexpr int kPanelsTop = 48;
static_assert(kPanelsTop >= TRAINING_SCENE_BARS_END);
// The training tools panel's first row ("Frame Data Display") in the 480 x 272 picture.
constexpr int kFirstRowX = 415, kFirstRowY = 85;

using test_support::contains;

bool save_png(const fs::path& path, const std::vector<std::uint8_t>& rgb, int width, int height) {
  return talvok::write_png_rgb(path.string(), rgb, width, height);
}

class TrainingScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running());
    const fs::path settings = dir_.write_file("settings.cfg", "renderer=software\r\n");
    test_support::ChildEnvironment env = test_support::windowed_child_environment(server_.display());
    env.insert(env.end(), {{"TALVOK_WINDOW_SCALE", "1"},
                           {"TALVOK_PACING", "1"},
                           {"TALVOK_CONTROLLER", "0"},
                           {"TALVOK_DEV", "1"},
                           {"TALVOK_DEV_FILE", (dir_.path() / "dev.cfg").string()},
                           {"TALVOK_DEV_METER_SHOT", "1"},
                           {"TALVOK_SCREENSHOT_DIR", (dir_.path() / "dumps").string()},
                           {"TALVOK_SCREENSHOT_FRAMES", "5"},
                           {"TALVOK_CLOCK_BASE", "1262304000"},
                           {"TALVOK_SETTINGS_FILE", settings.string()},
                           {"FONTCONFIG_FILE", TALVOK_PINNED_FONTS}});
    child_ = std::make_unique<test_support::RunningChild>(
        std::vector<std::string>{TRAINING_SCENE_NATIVE_PATH, TRAINING_SCENE_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
        std::vector<std::string>{"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_RENDER_SCALE", "TALVOK_RENDERER",
                                 "TALVOK_KEYBOARD", "TALVOK_KEY_SCRIPT", "TALVOK_PAD_SCRIPT", "TALVOK_MENU_SCRIPT",
                                 "TALVOK_INPUT_SCRIPT", "TALVOK_MAX_DISPATCHES"});
  }

  test_support::ChildResult xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "/usr/bin/xdotool");
    return test_support::run_child(arguments, {{"DISPLAY", server_.display()}}, {}, "", 20s);
  }
  // The program's window, focused, and where its picture lies on the screen.
  void find_window() {
    const test_support::ChildResult found =
        xdotool({"search", "--sync", "--name", "^TalvokNative", "windowfocus", "--sync", "%1", "getwindowgeometry",
                 "--shell", "%1"});
    ASSERT_EQ(found.exit_code, 0) << found.err;
    std::istringstream lines(found.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("X=", 0) == 0) left_ = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) top_ = std::stoi(line.substr(2));
    }
  }
  // A key held long enough for a frame, or the pause loop, to see it.
  void tap(const std::string& key) const {
    ASSERT_EQ(xdotool({"keydown", key}).exit_code, 0);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(xdotool({"keyup", key}).exit_code, 0);
    std::this_thread::sleep_for(350ms);
  }
  void click(int x, int y) const {
    ASSERT_EQ(xdotool({"mousemove", std::to_string(left_ + x), std::to_string(top_ + y), "click", "1"}).exit_code, 0);
    std::this_thread::sleep_for(200ms);
  }
  // The window's picture as 0x00RRGGBB pixels.
  std::vector<std::uint32_t> picture() const {
    const test_support::ScreenPixels screen = server_.screen();
    std::vector<std::uint32_t> out;
    if (screen.width < left_ + kWidth || screen.height < top_ + kHeight) return out;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) out.push_back(screen.at(left_ + x, top_ + y) & 0xFFFFFF);
    }
    return out;
  }
  // The frames the game has run, read from the lit columns of the picture's frame bar.
  static int frames_run(const std::vector<std::uint32_t>& picture) {
    if (picture.empty()) return -1;
    int lit = 0;
    for (int band = 0; band * 480 < TRAINING_SCENE_FRAMES; ++band) {
      const int row = TRAINING_SCENE_BAND_TOP + band * (TRAINING_SCENE_BAND_ROWS + TRAINING_SCENE_BAND_GAP) +
                      TRAINING_SCENE_BAND_ROWS / 2;
      for (int x = 0; x < kWidth; ++x) lit += picture[static_cast<std::size_t>(row) * kWidth + x] == 0xFFFFFF;
    }
    return lit;
  }
  // The frames run once the count has held still for half a second (the game is paused).
  int frames_when_still() const {
    int before = frames_run(picture());
    for (int attempt = 0; attempt < 40; ++attempt) {
      std::this_thread::sleep_for(500ms);
      const int now = frames_run(picture());
      if (now == before) return now;
      before = now;
    }
    return -1;
  }
  void wait_for_frames(int frames) const {
    for (int attempt = 0; attempt < 600 && frames_run(picture()) < frames; ++attempt) {
      std::this_thread::sleep_for(50ms);
    }
  }

  test_support::XvfbServer server_{1280, 720};
  test_support::TempDir dir_;
  std::unique_ptr<test_support::RunningChild> child_;
  int left_ = 0, top_ = 0;
};

TEST_F(TrainingScene, UnderXvfbTheToolsPauseStepAndTakeAClickOverThePausedGame) {
  find_window();
  wait_for_frames(10);
  tap("F5");
  tap("F3");
  const int paused_at = frames_when_still();
  ASSERT_GT(paused_at, 10);
  // Below the frame bar and the meter's fading notice the paused picture is the same whenever
  // the pause came: the training tools panel and the frame data panels.
  const std::vector<std::uint32_t> paused = picture();
  ASSERT_FALSE(paused.empty());
  const std::vector<std::uint32_t> panels(paused.begin() + kWidth * kPanelsTop, paused.end());
  EXPECT_EQ(test_support::golden_difference(panels, kWidth, kHeight - kPanelsTop,
                                            TRAINING_SCENE_GOLDENS, TRAINING_SCENE_ACTUALS,
                                            "paused_with_frame_data.png", save_png),
            "");
  // A click noted while paused acts in the frame the step runs.
  click(kFirstRowX, kFirstRowY);
  tap("F3");
  EXPECT_EQ(frames_when_still(), paused_at + 1) << "a step runs exactly one frame";
  tap("F2");
  const test_support::ChildResult result = child_->wait(90s);
  const std::string log = result.out + result.err;
  ASSERT_FALSE(result.timed_out) << log;
  ASSERT_EQ(result.exit_code, 0) << log;
  EXPECT_TRUE(contains(log, "Runtime stopped: All PSP threads have ended")) << log;
  EXPECT_TRUE(contains(log, "  training: time scale 1.0x at exit, changed 0 times; paused 1 times, 1 single frames "
                            "stepped; 0 sound blocks not played; meter switched 2 times; 0 position resets; 1 clicks "
                            "on the training overlay\n"))
      << log;
  EXPECT_TRUE(contains(test_support::read_file(dir_.path() / "settings.cfg"), "frame_meter=0\n"));

  // The meter shot of frame 5, before any key: the pause menu's training tools panel.
  const auto dump = test_support::read_png_rgba(dir_.path() / "dumps" / "frame_000005.png");
  ASSERT_TRUE(dump);
  std::vector<std::uint32_t> dumped;
  for (std::size_t i = 0; i < dump->pixels.size(); i += 4) {
    dumped.push_back(static_cast<std::uint32_t>(dump->pixels[i]) << 16 | dump->pixels[i + 1] << 8 | dump->pixels[i + 2]);
  }
  EXPECT_EQ(test_support::golden_difference(dumped, dump->width, dump->height, TRAINING_SCENE_GOLDENS,
                                            TRAINING_SCENE_ACTUALS, "meter_shot_frame_5.png", save_png),
            "");
}

}  // namespace
