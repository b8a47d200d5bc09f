// TalvokNative on the menus scene in a window on a private X server: the key script presses
// triangle on each of the title menu's popups and the menu script walks PC Graphics, Controls,
// BGM Jukebox and the Extra popup's Texture Mods. Every menu shot equals its golden, the window
// shows the last one, and the settings file holds the changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "menus_scene.h"
#include "menus_scene_child.h"
#include "support/golden_picture.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/x_windows.h"
#include "support/xvfb_server.h"
#include "talvok/gpu/png_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The shots in the order the screens draw them, each named for what it shows.
const char* const kShots[] = {
    // PC Graphics: opened, down to Resolution Scale, right to 2; Escape leaves.
    "graphics_opened", "graphics_scale_row", "graphics_scale_2",
    // Controls: opened, down to the first action, Enter waits for its key, "'" swaps the two
    // actions' keys; Escape lands on PC Settings, down twice to Versus Set, right to first to 2.
    "controls_opened", "controls_action_row", "controls_waiting", "controls_swapped", "pc_settings_from_controls",
    "pc_settings_jukebox_row", "pc_settings_set_row", "pc_settings_set_2",
    // BGM Jukebox: opened, down twice to Pack Volume, right to 110; Escape lands on PC Settings.
    "jukebox_opened", "jukebox_battle_row", "jukebox_volume_row", "jukebox_volume_110", "pc_settings_from_jukebox",
    // Texture Mods from the Extra popup: opened, right turns Custom Textures off.
    "texture_mods_opened", "texture_mods_custom_off"};
constexpr std::size_t kShotCount = std::size(kShots);

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t shots_in(const fs::path& folder) {
  std::error_code error;
  std::size_t n = 0;
  for (const auto& entry : fs::directory_iterator(folder, error)) n += entry.path().extension() == ".png";
  return n;
}

// A shot's pixels as 0x00RRGGBB; empty when it cannot be read.
std::vector<std::uint32_t> shot_pixels(const fs::path& path, int& width, int& height) {
  const auto png = test_support::read_png(path);
  if (!png || png->channels != 3) return {};
  width = png->width;
  height = png->height;
  std::vector<std::uint32_t> pixels;
  for (std::size_t at = 0; at + 2 < png->pixels.size(); at += 3) {
    pixels.push_back(std::uint32_t{png->pixels[at]} << 16 | std::uint32_t{png->pixels[at + 1]} << 8 |
                     png->pixels[at + 2]);
  }
  return pixels;
}

// Whether the picture lies somewhere on the screen unchanged.
bool on_screen(const test_support::ScreenPixels& screen, const std::vector<std::uint32_t>& picture, int width,
               int height) {
  for (int top = 0; top + height <= screen.height; ++top) {
    for (int left = 0; left + width <= screen.width; ++left) {
      bool same = true;
      for (int y = 0; same && y < height; ++y) {
        for (int x = 0; same && x < width; ++x) {
          same = (screen.at(left + x, top + y) & 0xFFFFFF) == picture[static_cast<std::size_t>(y) * width + x];
        }
      }
      if (same) return true;
    }
  }
  return false;
}

std::string golden_difference(const std::vector<std::uint32_t>& frame, int width, int height, const std::string& name) {
  return test_support::golden_difference(frame, width, height, MENUS_SCENE_GOLDENS, MENUS_SCENE_ACTUALS, name,
                                         [](const fs::path& path, const std::vector<std::uint8_t>& rgb, int w, int h) {
                                           return talvok::write_png_rgb(path, rgb, w, h);
                                         });
}

TEST(MenusSceneWindow, ThePopupsOpenThePagesTheScriptsWalk) {
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  const fs::path shots = dir.path() / "shots";
  const menus_scene::ChildStart start = menus_scene::prepare_window_run(server, dir.path());
  test_support::RunningChild child(start.argv, start.env, start.unset);

  // The last screen stays open: once its last page is shot the window shows it.
  const auto deadline = std::chrono::steady_clock::now() + 240s;
  while (child.running() && shots_in(shots) < kShotCount && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  std::this_thread::sleep_for(500ms);
  const test_support::ScreenPixels screen = server.screen();
  const std::size_t shot_count = shots_in(shots);
  // Closing the window ends the screen and the run.
  while (child.running() && std::chrono::steady_clock::now() < deadline) {
    test_support::close_x_window(server.display(), "TalvokNative");
    std::this_thread::sleep_for(100ms);
  }
  const test_support::ChildResult result = child.wait(5s);
  const std::string& out = result.out;
  ASSERT_EQ(result.exit_code, 0) << out << result.err;
  EXPECT_TRUE(contains(out, "Runtime stopped: The window was closed")) << out;
  for (const char* entry : {"PC Graphics", "Controls & Button Icons", "BGM Jukebox"}) {
    EXPECT_TRUE(contains(out, std::string("[host] settings opened from the game's Settings popup (") + entry + ")\n"))
        << entry << out;
  }
  EXPECT_TRUE(contains(out, "[host] Texture Mods opened from the game's Extra popup\n")) << out;

  ASSERT_EQ(shot_count, kShotCount) << out;
  std::vector<std::uint32_t> last;
  int width = 0, height = 0;
  for (std::size_t n = 0; n < kShotCount; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "menu_%03zu.png", n);
    last = shot_pixels(shots / name, width, height);
    ASSERT_FALSE(last.empty()) << name;
    EXPECT_EQ(golden_difference(last, width, height, std::string(kShots[n]) + ".png"), "") << name;
  }
  EXPECT_TRUE(on_screen(screen, last, width, height)) << "the window shows the last shot";

  // Every change was saved as it was made.
  const std::string settings = test_support::read_file(dir.path() / "settings.cfg");
  for (const char* line : {"render_scale=2\n", "offline_set_format=2\n", "bgm_volume=110\n", "custom_textures=0\n",
                           "bind_keys=de,ba,0,0,0,0,0,0\n"}) {
    EXPECT_TRUE(contains(settings, line)) << line << settings;
  }
}

}  // namespace
