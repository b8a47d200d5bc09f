// The Replays card the host's patch adds to the test disc's title: on the mode menu as a third
// row (a dump of the frame with the cursor on it equals its golden), and chosen it stores the
// request for the host's replay menu in the marker word; in a TalvokNative child with its
// window on an X server the host answers and opens its menu while the title's script runs, and
// scripted menu keys walk it (the card's first page, the empty replay list, the video list and
// out). Each section's shot equals its golden, a person having looked at them; on a difference
// the shot is left in the build folder. The system font is one made up for tests (boxes for its
// letters), so the shots do not depend on the machine's fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/pgf_builder.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

// Empty when the two pictures have the same size and colours (alpha aside).
std::string compare_with_golden(const fs::path& shot, const std::string& golden) {
  const fs::path golden_path = fs::path(DEMO_GOLDENS) / golden;
  const auto got = test_support::read_png_rgba(shot);
  const auto want = test_support::read_png_rgba(golden_path);
  if (!got) return "no shot " + shot.string();
  std::string why;
  if (!want) {
    why = "no golden";
  } else if (got->width != want->width || got->height != want->height) {
    why = "another size";
  } else {
    for (std::size_t i = 0; i < got->pixels.size() && why.empty(); ++i) {
      if (i % 4 != 3 && got->pixels[i] != want->pixels[i]) why = "pixel " + std::to_string(i / 4) + " differs";
    }
  }
  if (!why.empty()) {
    fs::copy_file(shot, fs::path(DEMO_ACTUALS) / fs::path(golden).filename(), fs::copy_options::overwrite_existing);
  }
  return why.empty() ? "" : golden + ": " + why;
}

TEST(DemoReplayMenuWindow, TheReplaysCardOnTheTitleOpensTheHostsReplayMenuAndItsKeysWalkIt) {
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  test_support::ChildEnvironment env = test_support::windowed_child_environment(server.display());
  const fs::path shots = dir.path() / "shots";
  fs::create_directories(dir.path() / "font");
  std::ofstream(dir.path() / "font" / "jpn0.pgf", std::ios::binary)
      << test_support::build_pgf(test_support::menu_page_pgf_spec());
  env.insert(env.end(), {{"TALVOK_CLOCK_BASE", "1262304000"},
                         {"TALVOK_FONT_DIR", (dir.path() / "font").string()},
                         {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.cfg").string()},
                         {"TALVOK_MAX_DISPATCHES", "150000"},
                         {"TALVOK_REPLAY_DIR", (dir.path() / "replays").string()},
                         // The mode menu, up to the card, its last row (frame 330 dumped), and START on it.
                         {"TALVOK_PAD_SCRIPT", "3700-3900:START,5700-5900:UP,6700-6900:START"},
                         {"TALVOK_SCREENSHOT_DIR", (dir.path() / "frames").string()},
                         {"TALVOK_SCREENSHOT_FRAMES", "330:330:1"},
                         // Replay Data and back, down to Video and in, back, and out of the menu.
                         {"TALVOK_DEV_REPLAY_UI_KEYS", "X,O,D,X,O,O"},
                         {"TALVOK_DEV_REPLAY_SHOTS", shots.string()}});
  const test_support::ChildResult child = test_support::run_child(
      {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
      {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_INPUT_SCRIPT", "TALVOK_RENDER_SCALE", "TALVOK_WINDOW_SCALE",
       "TALVOK_DEV_REPLAY_UI", "TALVOK_REPLAY_MENU"});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  // The merge gave the title the card's words (the rows of data/replay_menu_patches.csv).
  EXPECT_EQ(child.out.find("[merge] section \"replays\" left off"), std::string::npos) << child.out;
  const std::size_t merged = child.out.find("[merge] \"disc0:/PSP_GAME/USRDIR/data/fpack/cmn/0000.fpk\" sector ");
  ASSERT_NE(merged, std::string::npos) << child.out;
  EXPECT_EQ(child.out.find("(disc copy, 82 words changed)\n", merged), child.out.find('\n', merged) - 29) << child.out;
  EXPECT_NE(child.out.find("Runtime stopped: Dispatch limit reached"), std::string::npos) << child.out;
  EXPECT_EQ(child.out.find("[replay ui] section opened at game time "), child.out.rfind("[replay ui] section opened"))
      << "the menu opened once: " << child.out;
  EXPECT_NE(child.out.find("[replay ui] section opened at game time "), std::string::npos) << child.out;

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(shots)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // A shot on each key and on each new top section: first page, list, first page, the cursor
  // moved, video list, first page, and the last key that ends the menu draws nothing more.
  const std::vector<std::string> expected = {"ui_0000_0.png", "ui_0001_1.png", "ui_0002_0.png",
                                             "ui_0003_0.png", "ui_0004_2.png", "ui_0005_0.png"};
  ASSERT_EQ(names, expected);
  // The first page looks the same with either entry chosen (the marks of the choice are
  // pictures of the title pack, which the test disc lacks); that down chose Video shows in
  // cross opening the video list.
  const char* goldens[] = {"entries.png", "replays_empty.png", "entries.png", "entries.png", "videos_empty.png",
                           "entries.png"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(compare_with_golden(shots / expected[i], std::string("replay_menu/") + goldens[i]), "");
  }
  EXPECT_EQ(compare_with_golden(dir.path() / "frames" / "frame_000330.png", "mode_menu_replays.png"), "");
}

}  // namespace
