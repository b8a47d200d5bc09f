// TalvokNative as a child on the local-play scene, without a window: the title menu's local
// battle gives the keyboard fighter 1 and the CPU the rest at once, the fighters are created so,
// the exit report counts them, and two runs leave the same user memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/child_process.h"
#include "support/menu_disc.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

test_support::ChildResult run_scene(const fs::path& dir, const std::string& dump) {
  const fs::path disc = dir / "disc.iso";
  if (!fs::exists(disc)) std::ofstream(disc, std::ios::binary) << test_support::disc_with_menu_packs();
  const test_support::ChildEnvironment env = {{"TALVOK_PACING", "0"},
                                              {"TALVOK_CLOCK_BASE", "1262304000"},
                                              {"TALVOK_SETTINGS_FILE", (dir / "settings.cfg").string()},
                                              // The scene's last frame (0 to 5): after versus.
                                              {"TALVOK_MEMORY_DUMP", "5=" + (dir / dump).string()}};
  return test_support::run_child({LOCAL_PLAY_SCENE_NATIVE_PATH, LOCAL_PLAY_SCENE_EBOOT_PATH, disc.string()}, env,
                                 {"DISPLAY", "WAYLAND_DISPLAY", "TALVOK_WINDOW", "TALVOK_ISO", "TALVOK_DEV",
                                  "TALVOK_MAX_DISPATCHES", "TALVOK_KEYBOARD", "TALVOK_CONTROLLER"});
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
}

}  // namespace
