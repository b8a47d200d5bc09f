/*
 * Checks how the command-line scene is turned into timed director cues. The tests fill in the
 * scene, build the cues and compare time, word, arguments and line number in the order they are
 * stored. Times are written as frames divided by 60, so the expected values can be read as frame
 * numbers.
 */
#include <gtest/gtest.h>

#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::CueSeen;

class CommandLineCuesTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    // The builder derives script_path from this folder, which gives the "/opt/viewer/command line"
    // expected below.
    viewer_state().program_folder = "/opt/viewer";
    CommandLineScene& scene = command_line_scene();
    scene.present = true;
    scene.codes = {"abc", "def", "", ""};
  }
  void TearDown() override { viewer_testing::reset_viewer(); }
  // May be called several times in one test; since the whole list is compared, cues left from an
  // earlier build would show up as a failure.
  std::vector<CueSeen> build(std::string* log = nullptr) {
    testing::internal::CaptureStdout();
    build_command_line_cues();
    const std::string out = testing::internal::GetCapturedStdout();
    if (log) *log = out;
    std::vector<CueSeen> cues;
    for (const DirectorCue& cue : director_state().cues) cues.push_back({cue.time, cue.word, cue.args, cue.line});
    return cues;
  }
};

TEST_F(CommandLineCuesTest, MovesReachTheirFramesTogetherAndTheShotComesThen) {
  CommandLineScene& scene = command_line_scene();
  scene.moves = {"light", "strong chain", "", ""};
  scene.start_frames = {10, 40, 0, 0};
  scene.shot_prefix = "/shots/still";
  // Both moves reach their wanted frame at 52: 12 + 40 for the second actor and 42 + 10 for the
  // first. The list is sorted by time, while the line numbers keep the order in which the cues
  // were made, hence 2, 1, 3.
  EXPECT_EQ(build(), (std::vector<CueSeen>{{12.0 / 60, "move", {"2", "strong", "chain"}, 2},
                                           {42.0 / 60, "move", {"1", "light"}, 1},
                                           {52.0 / 60, "shot", {"/shots/still"}, 3}}));
  EXPECT_EQ(director_state().cast1, "abc");
  EXPECT_EQ(director_state().cast2, "def");
  EXPECT_FALSE(director_state().start_intro);
  EXPECT_EQ(director_state().script_path, std::filesystem::path("/opt/viewer/command line"));

  // An intro frame: the shot at the larger of it and M, the moves ending there.
  scene.intro_frames = 30;
  // The shot falls at the larger of 30 and 40. Counting back from 40, the moves start at 40 - 40 =
  // 0 and 40 - 10 = 30.
  EXPECT_EQ(build(), (std::vector<CueSeen>{{0, "move", {"2", "strong", "chain"}, 2},
                                           {30.0 / 60, "move", {"1", "light"}, 1},
                                           {40.0 / 60, "shot", {"/shots/still"}, 3}}));
  EXPECT_TRUE(director_state().start_intro);
  scene.intro_frames = 100;
  // Now the intro frame is the larger one, so the shot moves to frame 100.
  EXPECT_EQ(build().back(), (CueSeen{100.0 / 60, "shot", {"/shots/still"}, 3}));

  // An intro frame without a shot leaves the moves where the lead puts them.
  scene.shot_prefix.clear();
  scene.intro_frames = 30;
  // Without a shot the moves return to frames 12 and 42, although the intro frame is still set.
  EXPECT_EQ(build(), (std::vector<CueSeen>{{12.0 / 60, "move", {"2", "strong", "chain"}, 2},
                                           {42.0 / 60, "move", {"1", "light"}, 1}}));
}

TEST_F(CommandLineCuesTest, TimeZeroCuesWithFourDecimalsAndTheLog) {
  CommandLineScene& scene = command_line_scene();
  scene.hudless = true;
  scene.fov = 35.5f;
  scene.placed = {false, true, false, false};
  // The last number is a facing of 45, but the separate facing of 90 given below must win in the
  // "place" cue.
  scene.places[1] = {1, -2.5f, 0.125f, 45};
  scene.yaw_given = {true, true, false, false};  // actor 1's facing alone gives no cue
  scene.yaws = {10, 90, 0, 0};
  scene.camera_given = true;
  scene.camera = {0, 1, -6, 0, 1, 0};
  scene.moves[2] = "idle";
  scene.start_frames[2] = 0;
  // With a start frame of 0 the move begins right at the lead: 6 / 60 = 0.1 seconds.
  scene.lead_frames = 6;
  std::string log;
  EXPECT_EQ(build(&log),
            (std::vector<CueSeen>{{0, "clean", {"on"}, 1},
                                  {0, "fov", {"35.5000"}, 2},
                                  {0, "place", {"2", "1.0000", "-2.5000", "0.1250", "90.0000"}, 3},
                                  {0, "camera", {"0.0000", "1.0000", "-6.0000", "0.0000", "1.0000", "0.0000"}, 4},
                                  {0.1, "move", {"3", "idle"}, 5}}));
  EXPECT_EQ(log, "[viewer] command-line scene: 5 cues\n  0 clean on\n  0 fov 35.5000\n"
                 "  0 place 2 1.0000 -2.5000 0.1250 90.0000\n  0 camera 0.0000 1.0000 -6.0000 0.0000 1.0000 0.0000\n"
                 "  0.1 move 3 idle\n");
  // The written facing reads back exactly.
  EXPECT_EQ(std::stod(director_state().cues[2].args[4]), 90.0);
}

TEST_F(CommandLineCuesTest, NoSceneOptionsGiveAnEmptyList) {
  // A cue left from before must disappear even when the scene adds none of its own.
  director_state().cues.push_back({1, "end", {}, 1});
  std::string log;
  EXPECT_TRUE(build(&log).empty());
  EXPECT_EQ(log, "[viewer] command-line scene: 0 cues\n");
}

}  // namespace
}  // namespace talvok
