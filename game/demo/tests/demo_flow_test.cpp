// TalvokNative run as a child on the built-in test disc without a window, played by an input
// script: the demo's screens (title, mode menu, character select, stage select, READY) at
// chosen frames equal their goldens pixel for pixel, the cursors follow the pad, triangle and
// circle go back a screen, each move and each screen opened sounds a tone, and no script
// fails to start nor the game stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/env.h"
#include "support/child_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

// The pad's presses, in milliseconds of virtual time: the game's frames are 60 a second, so
// a press at 3000 ms shows from frame 180.
constexpr const char* kForward =
    "3000-3200:START,4000-4200:DOWN,5000-5200:CROSS,6000-6200:RIGHT,7000-7200:CROSS,8000-8200:DOWN,"
    "9000-9200:CROSS";
constexpr const char* kBack =
    "3000-3200:START,5000-5200:CROSS,6000-6200:RIGHT,7000-7200:CROSS,8000-8200:TRIANGLE,9000-9200:CIRCLE";

struct Shot {
  int frame;
  const char* golden;
};

// Each screen 30 frames before the next press, and once the cursor moved: a second apart.
constexpr Shot kForwardShots[] = {
    {150, "title.png"},  {210, "mode_menu.png"},     {270, "mode_menu_versus.png"}, {330, "character_select.png"},
    {390, "character_select_second.png"}, {450, "stage_select.png"}, {510, "stage_select_second.png"},
    {570, "ready.png"},
};
// Untouched, the title shows PRESS START 40 frames of every 60.
constexpr Shot kIdleShots[] = {{150, "title.png"}, {190, "title_blank.png"}};
// Free battle with the first character on the first stage: the computer plays the next one.
constexpr const char* kFirstChoices = "3000-3200:START,5000-5200:CROSS,7000-7200:CROSS,9000-9200:CROSS";
constexpr Shot kFirstChoicesShots[] = {{570, "ready_free_battle.png"}};
// After triangle on the stage select the character select again, after circle there the mode
// menu: each with its cursor on the first row.
constexpr Shot kBackShots[] = {{510, "character_select.png"}, {570, "mode_menu.png"}};

struct Run {
  test_support::ChildResult child;
  fs::path shots;
};

Run play(const fs::path& dir, const char* input, const std::string& frames, const char* threads) {
  Run run{{}, dir / "shots"};
  run.child = test_support::run_child(
      {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH},
      {{"TALVOK_WINDOW", "0"},
       {"TALVOK_CLOCK_BASE", "1262304000"},
       {"TALVOK_SETTINGS_FILE", (dir / "settings.cfg").string()},
       {"TALVOK_MAX_DISPATCHES", "80000"},  // about 670 frames
       {"TALVOK_INPUT_SCRIPT", input},
       {"TALVOK_SCREENSHOT_DIR", run.shots.string()},
       {"TALVOK_SCREENSHOT_FRAMES", frames},
       {"TALVOK_RENDER_THREADS", threads}},
      {"TALVOK_ISO", "TALVOK_AUDIO", "TALVOK_RENDER_FRAMES", "TALVOK_RENDER_SCALE"});
  return run;
}

std::string dump_name(int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", frame);
  return name;
}

// The dump schedule "first:last:step" of shots a step apart.
template <std::size_t N>
std::string frame_schedule(const Shot (&shots)[N]) {
  const int step = N > 1 ? shots[1].frame - shots[0].frame : 1;
  return std::to_string(shots[0].frame) + ":" + std::to_string(shots[N - 1].frame) + ":" + std::to_string(step);
}

// "" when the dump has the golden's pixels, else what differs.
std::string difference(const fs::path& dump, const fs::path& golden) {
  const auto got = test_support::read_png_rgba(dump);
  const auto want = test_support::read_png_rgba(golden);
  if (!got) return "no dump " + dump.string();
  if (!want) return "no golden " + golden.string();
  if (got->width != want->width || got->height != want->height) return "the sizes differ";
  std::size_t differing = 0;
  for (std::size_t i = 0; i < got->pixels.size(); i += 4) {
    if (std::string_view(reinterpret_cast<const char*>(&got->pixels[i]), 3) !=
        std::string_view(reinterpret_cast<const char*>(&want->pixels[i]), 3)) {
      ++differing;
    }
  }
  return differing == 0 ? "" : std::to_string(differing) + " pixels differ";
}

// `tones`: the sounds the run keyed on, one a cursor move and one a screen a press opened.
template <std::size_t N>
void expect_goldens(const char* input, const Shot (&shots)[N], int tones, const char* threads = "8") {
  SCOPED_TRACE(std::string(threads) + " render threads");
  test_support::TempDir dir;
  const Run run = play(dir.path(), input, frame_schedule(shots), threads);
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  EXPECT_NE(run.child.out.find("Runtime stopped: Dispatch limit reached"), std::string::npos) << run.child.out;
  EXPECT_EQ(run.child.out.find("did not start"), std::string::npos) << run.child.out;
  EXPECT_EQ(run.child.out.find("[game] "), std::string::npos) << run.child.out;
  EXPECT_NE(run.child.out.find(" " + std::to_string(tones) + " key-ons,"), std::string::npos) << run.child.out;
  // TALVOK_WRITE_DEMO_GOLDENS names a folder that gets the dumps under the goldens' names,
  // to be looked at before they replace the goldens (kept recompressed: only their pixels
  // are compared).
  const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_DEMO_GOLDENS");
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.golden);
    const fs::path dump = run.shots / dump_name(shot.frame);
    if (write_to) {
      fs::copy_file(dump, fs::path(*write_to) / shot.golden, fs::copy_options::overwrite_existing);
      continue;
    }
    EXPECT_EQ(difference(dump, fs::path(DEMO_GOLDENS) / shot.golden), "");
  }
}

TEST(DemoFlow, TitleMenuSelectsAndReadyEqualTheirGoldensWithOneAndEightRenderThreads) {
  expect_goldens(kForward, kForwardShots, 7, "1");
  expect_goldens(kForward, kForwardShots, 7, "8");
}

TEST(DemoFlow, PressStartBlinksOnTheTitle) { expect_goldens("", kIdleShots, 0); }

// READY reads the choices back from the player entries and the stage word.
TEST(DemoFlow, ReadyShowsTheFreeBattlesChoicesWithTheComputerOnTheSecondSide) {
  expect_goldens(kFirstChoices, kFirstChoicesShots, 4);
}

TEST(DemoFlow, TriangleAndCircleGoBackAScreenWithTheCursorOnTheFirst) { expect_goldens(kBack, kBackShots, 6); }

// In the window a pad's stick moves the cursor as its directions do: START on the host's
// scripted pad, then the stick pushed a moment.
TEST(DemoFlowWindow, TheSticksDirectionsMoveTheCursor) {
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  test_support::ChildEnvironment env = test_support::windowed_child_environment(server.display());
  const fs::path shots = dir.path() / "shots";
  env.insert(env.end(), {{"TALVOK_CLOCK_BASE", "1262304000"},
                         {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.cfg").string()},
                         {"TALVOK_MAX_DISPATCHES", "40000"},  // about 340 frames
                         {"TALVOK_PAD_SCRIPT", "3000-3200:START,4000-4200:LY-100"},
                         {"TALVOK_SCREENSHOT_DIR", shots.string()},
                         {"TALVOK_SCREENSHOT_FRAMES", "270"}});
  const test_support::ChildResult child = test_support::run_child(
      {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
      {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_INPUT_SCRIPT", "TALVOK_RENDER_SCALE", "TALVOK_WINDOW_SCALE"});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_EQ(difference(shots / dump_name(270), fs::path(DEMO_GOLDENS) / "mode_menu_versus.png"), "");
}

// The screens differ from each other, so each golden shows what its name says.
TEST(DemoFlow, EveryGoldenIsAScreenOfItsOwn) {
  std::vector<const char*> goldens;
  for (const Shot& shot : kForwardShots) goldens.push_back(shot.golden);
  goldens.push_back(kFirstChoicesShots[0].golden);
  goldens.push_back(kIdleShots[1].golden);
  for (std::size_t i = 0; i < goldens.size(); ++i) {
    for (std::size_t j = i + 1; j < goldens.size(); ++j) {
      EXPECT_NE(difference(fs::path(DEMO_GOLDENS) / goldens[i], fs::path(DEMO_GOLDENS) / goldens[j]), "")
          << goldens[i] << " and " << goldens[j];
    }
  }
}

}  // namespace
