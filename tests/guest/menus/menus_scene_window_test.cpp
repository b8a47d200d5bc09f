// TalvokNative on the menus scene in a window on a private X server. A first run, as a child:
// the key script presses triangle on each of the title menu's popups and the menu script walks
// PC Graphics, Controls, BGM Jukebox and the Extra popup's Texture Mods; every menu shot equals
// its golden, the window shows the last one, and the settings file holds the changes. A second
// start, in this process, on that settings file: its pages show the changes, and the window
// closed while Texture Mods is open ends the run normally, the file as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "menus_scene_shots.h"
#include "menus_scene_start.h"
#include "support/temp_dir.h"
#include "support/text_contains.h"
#include "support/x_windows.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using menus_scene::PhaseKeys;

// Each phase's keys of the first run: PC Graphics' scale, Controls' swap and set format, the
// jukebox's volume, Custom Textures off (and the screen stays open).
constexpr PhaseKeys kFirstKeys = {"DOWN+RIGHT+ESCAPE", "DOWN+ENTER+'+ESCAPE+DOWN+DOWN+RIGHT+ESCAPE",
                                  "DOWN+DOWN+RIGHT+ESCAPE+ESCAPE", "RIGHT"};

// The first run's shots in the order the screens draw them, each named for what it shows.
const char* const kFirstShots[] = {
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

// The second start's keys: down to the scale and out, out of Controls and PC Settings, down to
// the volume and out through PC Settings; Texture Mods stays open.
constexpr PhaseKeys kSecondKeys = {"DOWN+ESCAPE", "ESCAPE+ESCAPE", "DOWN+DOWN+ESCAPE+ESCAPE", nullptr};

// Where the first run drew the same page after its change, the second start's shot is that
// golden.
const char* const kSecondShots[] = {"second_graphics_opened", "graphics_scale_2",
                                    "second_controls_opened", "second_pc_settings",
                                    "second_jukebox_opened",  "second_jukebox_battle_row",
                                    "jukebox_volume_110",     "pc_settings_from_jukebox",
                                    "second_texture_mods_opened"};

using test_support::contains;

// Waits until the folder holds `count` shots (or the run ended, or too long), then a moment for
// the window to show the last.
void wait_for_shots(const fs::path& folder, std::size_t count, const std::function<bool()>& running) {
  const auto deadline = std::chrono::steady_clock::now() + 240s;
  while (running() && menus_scene::shots_in(folder) < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  std::this_thread::sleep_for(500ms);
}

void close_window_while(const test_support::XvfbServer& server, const std::function<bool()>& running) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (running() && std::chrono::steady_clock::now() < deadline) {
    test_support::close_x_window(server.display(), "TalvokNative");
    std::this_thread::sleep_for(100ms);
  }
}

void expect_shots(const fs::path& folder, const char* const* goldens, std::size_t count) {
  ASSERT_EQ(menus_scene::shots_in(folder), count);
  for (std::size_t n = 0; n < count; ++n) {
    SCOPED_TRACE("shot " + std::to_string(n));
    EXPECT_EQ(menus_scene::golden_difference(menus_scene::shot(folder, n), goldens[n]), "");
  }
}

void expect_closed_normally(int exit_code, const std::string& out) {
  EXPECT_EQ(exit_code, 0) << out;
  EXPECT_TRUE(contains(out, "Runtime stopped: The window was closed")) << out;
  for (const char* entry : {"PC Graphics", "Controls & Button Icons", "BGM Jukebox"}) {
    EXPECT_TRUE(contains(out, std::string("[host] settings opened from the game's Settings popup (") + entry + ")\n"))
        << entry << out;
  }
  EXPECT_TRUE(contains(out, "[host] Texture Mods opened from the game's Extra popup\n")) << out;
}

TEST(MenusSceneWindow, TheScriptedPagesChangeTheSettingsAndASecondStartShowsThem) {
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  const fs::path settings_file = dir.path() / "settings.cfg";
  std::string settings;
  {
    SCOPED_TRACE("first run");
    const fs::path shots = dir.path() / "first_shots";
    const menus_scene::SceneStart start = menus_scene::prepare_scene_start(server, dir.path(), shots, kFirstKeys);
    test_support::RunningChild child(start.argv, start.env, start.unset);
    const auto running = [&] { return child.running(); };
    // The last screen stays open: once its last page is shot the window shows it.
    wait_for_shots(shots, std::size(kFirstShots), running);
    const test_support::ScreenPixels screen = server.screen();
    close_window_while(server, running);
    const test_support::ChildResult result = child.wait(5s);
    expect_closed_normally(result.exit_code, result.out + result.err);
    expect_shots(shots, kFirstShots, std::size(kFirstShots));
    EXPECT_TRUE(menus_scene::on_screen(screen, menus_scene::shot(shots, std::size(kFirstShots) - 1)))
        << "the window shows the last shot";
    // Every change was saved as it was made.
    settings = test_support::read_file(settings_file);
    for (const char* line : {"render_scale=2\n", "offline_set_format=2\n", "bgm_volume=110\n", "custom_textures=0\n",
                             "bind_keys=de,ba,0,0,0,0,0,0\n"}) {
      EXPECT_TRUE(contains(settings, line)) << line << settings;
    }
  }
  {
    SCOPED_TRACE("second start");
    const fs::path shots = dir.path() / "second_shots";
    const menus_scene::SceneStart start = menus_scene::prepare_scene_start(server, dir.path(), shots, kSecondKeys);
    std::atomic<bool> running = true;
    const auto still_running = [&] { return running.load(); };
    std::thread closer([&] {
      wait_for_shots(shots, std::size(kSecondShots), still_running);
      close_window_while(server, still_running);
    });
    std::string out;
    const int exit_code = menus_scene::run_scene_here(start, &out);
    running = false;
    closer.join();
    expect_closed_normally(exit_code, out);
    expect_shots(shots, kSecondShots, std::size(kSecondShots));
    EXPECT_EQ(test_support::read_file(settings_file), settings) << "nothing changed, nothing lost";
  }
}

}  // namespace
