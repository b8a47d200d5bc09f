// TalvokNative on the frame scene in a window on a private X server with the Vulkan renderer
// (mesa's software device, the validation layer on) and the graphics passes off: the start
// line, every picture it presented equal to the frame's dump doubled, and its statistics.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame_scene.h"
#include "support/child_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/text_contains.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

using test_support::contains;

// How many pixels of the shot differ from the dump shown at twice its size.
int pixels_not_doubled(const test_support::PngPicture& shot, const test_support::PngPicture& dump) {
  int differing = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const std::size_t s = (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + static_cast<std::size_t>(x)) * 3;
      const std::size_t d = (static_cast<std::size_t>(y / 2) * static_cast<std::size_t>(dump.width) + static_cast<std::size_t>(x / 2)) *
                            static_cast<std::size_t>(dump.channels);
      for (int c = 0; c < 3; ++c) {
        if (shot.pixels[s + static_cast<std::size_t>(c)] != dump.pixels[d + static_cast<std::size_t>(c)]) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing;
}

// The scene run in a window of the server by Vulkan with the graphics off, its frames dumped in
// dir/dumps and the presented pictures saved in dir/shots; the environment added.
test_support::ChildResult run_in_window(const test_support::XvfbServer& server, const fs::path& dir,
                                        const test_support::ChildEnvironment& added) {
  if (std::FILE* settings = std::fopen((dir / "settings.cfg").c_str(), "w")) {
    std::fputs("graphics=0\n", settings);
    std::fclose(settings);
  }
  fs::create_directories(dir / "shots");
  test_support::ChildEnvironment env = test_support::windowed_child_environment(server.display());
  env.insert(env.end(), {{"TALVOK_RENDERER", "vulkan"},
                         {"VK_ICD_FILENAMES", TALVOK_LAVAPIPE_ICD},
                         {"TALVOK_VULKAN_VALIDATE", "1"},
                         {"TALVOK_CLOCK_BASE", "1262304000"},
                         {"TALVOK_SETTINGS_FILE", (dir / "settings.cfg").string()},
                         {"TALVOK_VULKAN_SHOTS", (dir / "shots").string() + ":1:100:1"},
                         {"TALVOK_SCREENSHOT_DIR", (dir / "dumps").string()},
                         {"TALVOK_SCREENSHOT_FRAMES", "1:100"}});
  env.insert(env.end(), added.begin(), added.end());
  return test_support::run_child(
      {FRAME_SCENE_NATIVE_PATH, FRAME_SCENE_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
      {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_RENDER_SCALE", "TALVOK_WINDOW_SCALE"});
}

TEST(FrameSceneVulkan, EveryPresentedPictureIsTheFramesDumpDoubled) {
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  const test_support::ChildResult result = run_in_window(server, dir.path(), {});
  const std::string& out = result.out;
  ASSERT_EQ(result.exit_code, 0) << out << result.err;
  EXPECT_TRUE(contains(out, "[vulkan] started on ")) << out;
  EXPECT_TRUE(contains(out, ", present mode ")) << out;
  EXPECT_FALSE(contains(out, "[vulkan] validation: ")) << out;
  EXPECT_TRUE(contains(out, "\nVulkan: " + std::to_string(FRAME_SCENE_FRAMES) + " frames presented, 1 swapchains made, 0 frames not shown")) << out;
  for (int frame = 1; frame <= FRAME_SCENE_FRAMES; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    char dump_name[32];
    std::snprintf(dump_name, sizeof dump_name, "frame_%06d.png", frame);
    const auto shot = test_support::read_png(dir.path() / "shots" / ("classic_" + std::to_string(frame) + ".png"));
    const auto dump = test_support::read_png(dir.path() / "dumps" / dump_name);
    ASSERT_TRUE(shot.has_value());
    ASSERT_TRUE(dump.has_value());
    ASSERT_EQ(shot->width, dump->width * 2);
    ASSERT_EQ(shot->height, dump->height * 2);
    EXPECT_EQ(pixels_not_doubled(*shot, *dump), 0);
  }
}

// A present that loses the device (injected on the real device): the host waits for the
// hand-off, stops the renderer and takes the window back, and software shows every frame after;
// the run ends as usual with every frame dumped.
TEST(FrameSceneVulkan, ALostDeviceAtAPresentHandsTheWindowBackToSoftware) {
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  const test_support::ChildResult result =
      run_in_window(server, dir.path(), {{"TALVOK_DEV", "1"}, {"TALVOK_VULKAN_FAIL", "vkQueuePresentKHR:3:-4"}});
  const std::string& out = result.out;
  ASSERT_EQ(result.exit_code, 0) << out << result.err;
  EXPECT_TRUE(contains(out, "[vulkan] vkQueuePresentKHR failed (-4)\n")) << out;
  EXPECT_TRUE(contains(out, "[host] the Vulkan presenter failed 1 times in a row or lost its device: it is stopped, "
                            "and the software renderer draws from here on\n"))
      << out;
  EXPECT_FALSE(contains(out, "[vulkan] validation: ")) << out;
  // The failed present let go of its image by making the swapchain anew.
  EXPECT_TRUE(contains(out, "\nVulkan: 2 frames presented, 2 swapchains made")) << out;
  EXPECT_TRUE(contains(out, "\nHost window: " + std::to_string(FRAME_SCENE_FRAMES) + " frames presented")) << out;
  for (int frame = 1; frame <= FRAME_SCENE_FRAMES; ++frame) {
    char dump_name[32];
    std::snprintf(dump_name, sizeof dump_name, "frame_%06d.png", frame);
    EXPECT_TRUE(fs::exists(dir.path() / "dumps" / dump_name)) << dump_name;
  }
}

}  // namespace
