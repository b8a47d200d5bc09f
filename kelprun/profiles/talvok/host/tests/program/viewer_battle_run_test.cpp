// The model viewer's battle booted on the built program and the test disc: the viewer's
// two-actor set-up file armed on the title, launched, begun as the viewer's battle, each
// fighter fed its word every frame, the fighting point reached, and the leave asked by a key.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

const fs::path kSetups = TALVOK_VIEWER_SETUP_DIR;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The run's output, its viewer, director and replay lines but the per-frame trace, and for
// each traced frame the button words of slots 0 and 1.
struct ViewerRun {
  test_support::ChildResult child;
  std::string log;
  std::vector<std::pair<std::string, std::string>> slot_words;
  std::vector<unsigned long> traced_frames;
};

ViewerRun run_viewer(const test_support::TempDir& folder, const std::string& script, const std::string& keys,
                     const char* dispatches = "190000") {
  const fs::path& dir = folder.path();
  const fs::path director = folder.write_file("director.txt", script);
  const test_support::ChildEnvironment env = {{"TALVOK_WINDOW", "0"},
                                              {"TALVOK_CLOCK_BASE", "1262304000"},
                                              {"TALVOK_SETTINGS_FILE", (dir / "settings.cfg").string()},
                                              {"TALVOK_MAX_DISPATCHES", dispatches},
                                              {"TALVOK_REPLAY_DIR", (dir / "replays").string()},
                                              {"TALVOK_VIEWER", "1"},
                                              {"TALVOK_VIEWER_SETUP", (kSetups / "viewer-setup.qrnr").string()},
                                              {"TALVOK_VIEWER_CHARACTER", "shn"},
                                              {"TALVOK_VIEWER_CHARACTER2", "zth"},
                                              {"TALVOK_VIEWER_STAGE", "1"},
                                              {"TALVOK_VIEWER_TRACE", "1"},
                                              {"TALVOK_VIEWER_READY_FRAMES", "0"},
                                              {"TALVOK_VIEWER_DIRECTOR", director.string()},
                                              {"TALVOK_VIEWER_SCRIPT", keys}};
  ViewerRun run;
  run.child = test_support::run_child({TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
                                      {"TALVOK_DEV", "TALVOK_ISO", "TALVOK_AUDIO"});
  const std::regex trace("\\[viewer\\] frame ([0-9]+)  slot 0 action [0-9a-f]+ raw ([0-9a-f]+) .*"
                         "slot 1 action [0-9a-f]+ raw ([0-9a-f]+) .*");
  std::istringstream lines(run.child.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, trace)) {
      const bool tagged = line.rfind("[viewer] ", 0) == 0 || line.rfind("[director] ", 0) == 0 || line.rfind("[replay] ", 0) == 0;
      if (tagged && !has(line, "] faces of ")) run.log += line + "\n";
      continue;
    }
    run.traced_frames.push_back(std::stoul(m[1]));
    run.slot_words.emplace_back(m[2], m[3]);
  }
  return run;
}

TEST(ViewerBattleRun, TheViewersBattleBeginsTakesItsWordsAndLeavesOnAKey) {
  test_support::TempDir dir;
  // The first actor walks forward on the forced pad; the second holds square through its word.
  const ViewerRun run = run_viewer(dir, "0 buttons 1 600 forward\n0 buttons 2 600 square\n", "248:I");
  const std::string& out = run.child.out;
  ASSERT_EQ(run.child.exit_code, 0) << out << run.child.err;
  // The key gives the viewer another battle: the director stops, the battle is left.
  EXPECT_TRUE(has(run.log, "[viewer] shn (2) and drr (28) against zth (3) on stage 1 armed\n"
                           "[replay] launched from the main menu (frame 70)\n"
                           "[viewer] battle begins: shn, stage 1 (frame 70)\n"
                           "[viewer] intros over (frame 71)\n"
                           "[director] director.txt: 2 cues from frame 71\n"
                           "[director] stopped: another battle\n"
                           "[viewer] leaving the battle (frame 249)\n"))
      << run.log;

  // From the director's first programmed frame to the leave, every frame: slot 0 has the word
  // the game read from the pad (right, the first actor's forward: 8), slot 1 the actor word
  // (square: 0x10).
  std::size_t fed = 0;
  for (std::size_t i = 0; i < run.traced_frames.size(); ++i) {
    const unsigned long frame = run.traced_frames[i];
    if (frame < 72) continue;
    ++fed;
    EXPECT_EQ(run.slot_words[i], std::make_pair(std::string("8"), std::string("10"))) << "frame " << frame;
  }
  EXPECT_EQ(fed, 177u) << "frames 72 to 248, and none traced once the battle is left";
}

// Left, the battle plays on to its match's end; once the game has taken its fighters down the
// leave is over and the viewer arms its next battle on the title.
TEST(ViewerBattleRun, ALeftBattleIsLeftWhenTheGameHasTakenItsFightersDown) {
  test_support::TempDir dir;
  const ViewerRun run = run_viewer(dir, "0 buttons 1 600 forward\n0 buttons 2 600 square\n", "248:I", "970000");
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  EXPECT_TRUE(has(run.log, "[viewer] leaving the battle (frame 249)\n"
                           "[replay] left the battle after 631 frames (frame 880)\n"
                           "[viewer] shn (2) and drr (28) against zth (3) on stage 1 armed\n"
                           "[replay] launched from the main menu (frame 885)\n"))
      << run.log;
  EXPECT_FALSE(has(run.log, "could not leave")) << run.log;
}

// Without the pad's part the first slot keeps what the pad gives (nothing held), while the
// second still takes the actor word: the word reaches slot 1 only.
TEST(ViewerBattleRun, OnlyTheSecondSlotTakesTheActorWord) {
  test_support::TempDir dir;
  const ViewerRun run = run_viewer(dir, "0 buttons 2 600 cross+back\n", "");
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  std::size_t fed = 0;
  for (std::size_t i = 0; i < run.traced_frames.size(); ++i) {
    if (run.traced_frames[i] < 72) continue;
    ++fed;
    // Cross 0x80 and back (the second actor faces the first: 4).
    EXPECT_EQ(run.slot_words[i], std::make_pair(std::string("0"), std::string("84"))) << run.traced_frames[i];
  }
  EXPECT_GT(fed, 100u);
}

// Four actors from the command line take the four-actor set-up file, which has every player
// entry: armed with the four codes and begun as the viewer's battle. The program runs through a
// link in the test's folder, where the command line writes its director-settings.cfg.
TEST(ViewerBattleRun, FourActorsAreArmedFromTheirOwnSetUp) {
  test_support::TempDir dir;
  const fs::path program = dir.path() / "TalvokNative";
  fs::create_symlink(TALVOK_NATIVE_PATH, program);
  const test_support::ChildResult child = test_support::run_child(
      {program.string(), TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH, "--viewer", "--p1", "shn", "--p2", "la0", "--p3",
       "zth", "--p4", "trl"},
      {{"TALVOK_WINDOW", "0"},
       {"TALVOK_CLOCK_BASE", "1262304000"},
       {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.cfg").string()},
       {"TALVOK_MAX_DISPATCHES", "110000"},
       {"TALVOK_REPLAY_DIR", (dir.path() / "replays").string()},
       {"TALVOK_VIEWER", "1"},
       {"TALVOK_VIEWER_SETUP4", (kSetups / "viewer-setup4.qrnr").string()},
       // The command line's viewer asks for a window and the Vulkan renderer: the loader unloads
       // the driver with its allocations out of the leak checker's sight in a sanitizer build, so
       // the child leaves leak checking to the windowless runs and the Vulkan tests.
       {"ASAN_OPTIONS", "detect_leaks=0"}},
      {"TALVOK_DEV", "TALVOK_ISO", "TALVOK_AUDIO"});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_TRUE(has(child.out, "[viewer] four actors: shn, la0, zth, trl on stage 1 armed\n"
                             "[replay] launched from the main menu (frame 70)\n"))
      << child.out;
  EXPECT_TRUE(has(child.out, "[viewer] battle begins: shn, stage 1 (frame 70)\n")) << child.out;
}

}  // namespace
}  // namespace talvok
