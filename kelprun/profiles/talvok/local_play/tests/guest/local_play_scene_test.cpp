// TalvokNative as a child on the local-play scene. Without a window the title menu's local
// battle gives the keyboard fighter 1 and the CPU the rest at once, the fighters are created so,
// the exit report counts them, and two runs leave the same user memory. In a window on a private
// X server the menu script gives the keyboard fighter 1 and the scripted pad fighter 2 on the
// assignment screen, and the pad's press reaches fighter 2's buffer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/child_process.h"
#include "support/menu_disc.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scene's run; `window` adds its own environment (a window on a server, the scripts).
test_support::ChildResult run_scene(const fs::path& dir, const std::string& dump,
                                    const test_support::ChildEnvironment& window = {}) {
  const fs::path disc = dir / "disc.iso";
  if (!fs::exists(disc)) std::ofstream(disc, std::ios::binary) << test_support::disc_with_menu_packs();
  test_support::ChildEnvironment env = {{"TALVOK_PACING", "0"},
                                        {"TALVOK_CLOCK_BASE", "1262304000"},
                                        {"TALVOK_SETTINGS_FILE", (dir / "settings.cfg").string()},
                                        // The scene's last frame (0 to 5): after versus.
                                        {"TALVOK_MEMORY_DUMP", "5=" + (dir / dump).string()}};
  env.insert(env.end(), window.begin(), window.end());
  std::vector<std::string> unset = {"TALVOK_ISO", "TALVOK_DEV", "TALVOK_MAX_DISPATCHES", "TALVOK_KEYBOARD",
                                    "TALVOK_CONTROLLER", "WAYLAND_DISPLAY"};
  if (window.empty()) unset.insert(unset.end(), {"DISPLAY", "TALVOK_WINDOW"});
  return test_support::run_child({LOCAL_PLAY_SCENE_NATIVE_PATH, LOCAL_PLAY_SCENE_EBOOT_PATH, disc.string()}, env,
                                 unset);
}

// Pad 2's buffer (fighter 2's), its last sample's buttons, in a dump of user memory.
unsigned fighter2_buttons(const std::string& ram) {
  const std::size_t at = 0x08BB5E74 + 16 * 4 + 4 - 0x08800000;
  unsigned value = 0;
  for (int b = 3; b >= 0; --b) value = value << 8 | static_cast<unsigned char>(ram.at(at + static_cast<std::size_t>(b)));
  return value;
}

TEST(LocalPlayScene, HeadlessTheKeyboardPlaysFighterOneAndTheCpuTheRest) {
  test_support::TempDir dir;
  const test_support::ChildResult first = run_scene(dir.path(), "first.bin");
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  for (const char* line : {"[local] ローカル対戦 chosen (frame 0)\n", "[local] players: 1 keyboard, 2 CPU, 3 CPU, 4 CPU\n",
                           "[local] fighter 0: controller 0, keyboard (human, was CPU)\n",
                           "[local] fighter 1: controller 1, CPU (CPU)\n", "[local] fighter 3: controller 3, CPU (CPU)\n",
                           "[local] out of versus: the players are let go\n",
                           "Local multiplayer: chosen 1 times, 4 fighters given their player; samples by port "}) {
    EXPECT_NE(first.out.find(line), std::string::npos) << line << "\n" << first.out;
  }
  EXPECT_EQ(first.out.find("put back"), std::string::npos) << "no pad record was taken";
  const test_support::ChildResult second = run_scene(dir.path(), "second.bin");
  ASSERT_EQ(second.exit_code, 0) << second.out << second.err;
  const std::string ram = read_all(dir.path() / "first.bin");
  ASSERT_EQ(ram.size(), 0x1800000u) << first.out;
  EXPECT_TRUE(ram == read_all(dir.path() / "second.bin")) << "two runs, one user memory";
  EXPECT_EQ(fighter2_buttons(ram), 0u) << "fighter 2 is the CPU: its buffer is the game's";
}

TEST(LocalPlayScene, InAWindowTheAssignmentScreenGivesTheKeyboardAndThePadFightersOneAndTwo) {
  test_support::XvfbServer server(640, 480);
  ASSERT_TRUE(server.running());
  test_support::TempDir dir;
  test_support::ChildEnvironment window = test_support::windowed_child_environment(server.display());
  // Fighter 1: pad 1, right to the CPU, right to the keyboard; fighter 2: the CPU, right past the
  // keyboard (held) to pad 1; Enter goes on. The pad holds Y (triangle) once the screen is left.
  window.insert(window.end(), {{"TALVOK_WINDOW_SCALE", "1"},
                               {"TALVOK_MENU_SCRIPT", "0:RIGHT+RIGHT+DOWN+RIGHT+ENTER"},
                               {"TALVOK_PAD_SCRIPT", "30-1000:Y"},
                               {"FONTCONFIG_FILE", TALVOK_PINNED_FONTS}});
  const test_support::ChildResult run = run_scene(dir.path(), "window.bin", window);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  for (const char* line : {"[local] players: 1 keyboard, 2 pad 1, 3 CPU, 4 CPU\n",
                           "[local] fighter 0: controller 0, keyboard (human, was CPU)\n",
                           "[local] fighter 1: controller 1, pad 1 (human, was CPU)\n",
                           "[local] fighter 2: controller 2, CPU (CPU)\n",
                           "[local] controller record 1 put back (not there)\n",
                           "Local multiplayer: chosen 1 times, 4 fighters given their player; samples by port "}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  const std::string ram = read_all(dir.path() / "window.bin");
  ASSERT_EQ(ram.size(), 0x1800000u) << run.out;
  EXPECT_EQ(fighter2_buttons(ram), 0x1000u) << "the pad's triangle in fighter 2's buffer";
}

}  // namespace
