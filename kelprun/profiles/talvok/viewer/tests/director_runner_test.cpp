/*
 * Drives the director one frame at a time and checks when it starts, which cues it plays, how it
 * glides, loops and stops, and what a capture writes. The fixture's script fills the cue list,
 * run_director_cues starts it, and step raises the frame count before calling director_step, so
 * cues at time 0 play in the first step. Cue times count from start_frame at 60 frames a second.
 * The links record camera and input calls for the checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_frame.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::ScopedEnv;
using viewer_testing::TempFolder;
using Six = std::array<float, 6>;

class DirectorRunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    ViewerState& viewer = viewer_state();
    viewer.program_folder = folder_.path();
    viewer.battle_seen = true;
    viewer.character = "abc";
    viewer.character2 = "def";
    ViewerLinks& links = viewer_links();
    links.battle_active = [] { return true; };
    links.set_camera_override = [this](bool on, const std::array<float, 3>& eye, const std::array<float, 3>& target) {
      // A release is stored as zeros, which could also be a real pose, so override_on_ tells the
      // two apart.
      last_override_ = on ? Six{eye[0], eye[1], eye[2], target[0], target[1], target[2]} : Six{};
      override_on_ = on;
    };
    links.set_actor_input = [this](kelprun::u32 word) { inputs_.push_back(word); };
    // The slot goes above the 16 input bits: slot 2 with no buttons is recorded as 0x20000.
    links.set_slot_input = [this](int slot, kelprun::u32 word) { inputs_.push_back(static_cast<kelprun::u32>(slot) << 16 | word); };
    links.set_free_camera = [this](bool on) { free_camera_.push_back(on); };
  }
  void TearDown() override { viewer_testing::reset_viewer(); }

  void script(const std::string& text) {
    // The parser's reports are dropped here. No file is written; the path only supplies the name
    // in the log.
    director_state().cues = parse_director_script(text).cues;
    director_state().script_path = folder_.path() / "scene.txt";
  }
  // One viewer frame's director step, its log returned.
  std::string step() {
    ++viewer_state().frame_count;
    testing::internal::CaptureStdout();
    director_step();
    return testing::internal::GetCapturedStdout();
  }
  // Frames until the armed director starts (at most `limit`); -1 when it does not.
  int frames_to_start(int limit) {
    for (int i = 0; i < limit; ++i) {
      // The tests raise the count of ready frames themselves. It starts from 0 after a reset, so
      // the returned value is the number of ready frames the director waited for.
      ++viewer_state().ready_count;
      step();
      if (director_state().running) return viewer_state().ready_count;
    }
    return -1;
  }

  TempFolder folder_{"director_runner"};
  Six last_override_{};
  bool override_on_ = false;
  std::vector<kelprun::u32> inputs_;
  std::vector<bool> free_camera_;
};

TEST_F(DirectorRunnerTest, TheArmedDirectorStartsAfterTheReadyFrames) {
  struct Case {
    const char* name;
    const char* variable;  // nullptr: unset
    bool four;
    bool intro;
    int starts_at;
  };
  // A number in the variable replaces both defaults, also with four actors. Zero gives 1 because
  // the count is raised before the first step.
  const Case cases[] = {
      {"two actors", nullptr, false, false, 190},
      {"four actors", nullptr, true, false, 400},
      {"a negative value counts as unset", "-3", false, false, 190},
      {"zero: the first ready frame", "0", false, false, 1},
      {"a number", "25", true, false, 25},
  };
  for (const Case& c : cases) {
    // Called again for a fresh state: the case before has left the director running and the ready
    // count raised.
    SetUp();
    ScopedEnv env{{"TALVOK_VIEWER_READY_FRAMES", c.variable ? c.variable : ""}};  // empty: unset
    if (c.four) viewer_state().character3 = "thr";
    director_state().armed = true;
    EXPECT_EQ(frames_to_start(500), c.starts_at) << c.name;
    EXPECT_FALSE(director_state().armed) << c.name;
  }
  // With "start intro" it starts on the first active step, intros or not; never while leaving.
  SetUp();
  director_state().armed = true;
  // From here on no step raises the ready count, so a start shows that the wait is skipped. The
  // two steps that are held back leave the director armed, and the last one can still start it.
  director_state().start_intro = true;
  viewer_state().leave_requested = true;
  step();
  EXPECT_FALSE(director_state().running);
  viewer_state().leave_requested = false;
  viewer_state().battle_seen = false;
  step();
  EXPECT_FALSE(director_state().running);
  viewer_state().battle_seen = true;
  script("0 hud\n");
  // step raises the count to 42 before the director looks at it, hence frame 42 in the log.
  viewer_state().frame_count = 41;
  EXPECT_EQ(step(), "[director] scene.txt: 1 cues from frame 42\n");
  EXPECT_EQ(director_state().start_frame, 42u);
}

TEST_F(DirectorRunnerTest, CuesPlayWhenDueInListOrderAndEndStopsTheRest) {
  script("0 panel on\n0 wave\n0.5 hud\n1 end\n1 hud on\n2 panel\n");
  run_director_cues();
  // Both cues at time 0 play in this one step, and an unknown one does not hold up the list.
  EXPECT_EQ(step(), "[director] line 2 (wave): not a cue\n");
  EXPECT_EQ(director_state().next_cue, 2u);
  for (int i = 0; i < 29; ++i) step();  // frame 30: 0.5 s
  EXPECT_EQ(director_state().next_cue, 3u);
  EXPECT_TRUE(viewer_state().hud_hidden);
  // This goes far beyond frame 120, when the last cue at 2 s would be due. next_cue stands at 6,
  // the length of the list, because "end" moved it there at frame 60.
  for (int i = 0; i < 200; ++i) step();
  EXPECT_EQ(director_state().next_cue, 6u);
  EXPECT_TRUE(viewer_state().hud_hidden);  // the cues after "end" never played
  EXPECT_FALSE(viewer_state().panel_hidden);
  EXPECT_TRUE(director_state().running);
}

TEST_F(DirectorRunnerTest, ALoopAtTimeZeroReplaysEachStepWithoutHanging) {
  script("0 buttons 1 4 square\n0 loop\n0 hud\n");
  run_director_cues();
  // The loop must end the step. Its cues are due again at once, so going on in the same step would
  // never finish.
  for (int i = 0; i < 3; ++i) {
    step();
    EXPECT_EQ(director_state().next_cue, 0u);
    EXPECT_EQ(director_state().start_frame, viewer_state().frame_count);
    EXPECT_EQ(director_state().cue_text, "loop");
  }
  EXPECT_FALSE(viewer_state().hud_hidden);  // after the loop nothing plays in the step

  // A loop at 10 s replays the list every 10 s.
  script("0 buttons 1 4 square\n10 loop\n");
  run_director_cues();
  const kelprun::u64 start = viewer_state().frame_count;
  // The loop plays at frame 600 and restarts the clock there, then again at 1200; the five extra
  // steps change nothing.
  for (int i = 0; i < 1205; ++i) step();
  EXPECT_EQ(director_state().start_frame, start + 1200);
}

TEST_F(DirectorRunnerTest, TheGlideFollowsTheSmoothStep) {
  // Both cues play in the first step. The first sets the camera at once, and the second glides
  // from that pose for 60 frames.
  script("0 camera 0 0 0 0 0 -1\n0 camera 6 3 -12 60 30 120 1\n");
  run_director_cues();
  const Six from{0, 0, 0, 0, 0, -1}, to{6, 3, -12, 60, 30, 120};
  const kelprun::u64 begun = viewer_state().frame_count + 1;
  for (int frame : {0, 15, 30, 60}) {
    while (viewer_state().frame_count < begun + static_cast<kelprun::u64>(frame)) step();
    const double w = frame / 60.0;
    // Slow at both ends: at frame 15 w is 0.25 and s is 0.0625 * 2.5 = 0.15625, so the eye's x is
    // 6 * 0.15625 = 0.9375.
    const double s = w * w * (3 - 2 * w);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_FLOAT_EQ(last_override_[i], static_cast<float>(from[i] + (to[i] - from[i]) * s)) << frame << " " << i;
    }
    EXPECT_EQ(director_state().glide_frames, frame == 60 ? 0 : 60) << frame;
  }
  step();  // it holds its target after
  EXPECT_EQ(last_override_, to);
  EXPECT_TRUE(override_on_);
}

TEST_F(DirectorRunnerTest, StoppingGivesTheCameraBackAndClearsForcedInput) {
  viewer_state().free_camera = true;
  script("0 camera 1 2 3 4 5 6\n0 buttons 1 99 cross\n");
  run_director_cues();
  step();
  EXPECT_TRUE(override_on_);
  testing::internal::CaptureStdout();
  stop_director("P");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[director] stopped: P\n");
  EXPECT_FALSE(override_on_);
  EXPECT_EQ(free_camera_, std::vector<bool>{true});
  // One empty word for the actor input and one for each of slots 0 to 3. The step before wrote
  // nothing here, although the buttons cue had been played.
  EXPECT_EQ(inputs_, (std::vector<kelprun::u32>{0, 0x00000, 0x10000, 0x20000, 0x30000}));
  EXPECT_TRUE(director_state().actor_programs[0].steps.empty());
  EXPECT_FALSE(director_state().running || director_state().armed || director_state().camera_held);
  testing::internal::CaptureStdout();
  stop_director("again");  // idle: nothing
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DirectorRunnerTest, CapturesAppendCueLinesForAKnownPose) {
  ViewerLinks& links = viewer_links();
  links.current_camera_pose = [](std::array<float, 3>& position, std::array<float, 3>& direction) {
    position = {0, 1, 5};
    direction = {0, 0, -1};
    return true;
  };
  links.actor_pose = [](int row, ViewerActorPose& pose) {
    pose = row == 0 ? ViewerActorPose{-2, 0, 0, 90} : ViewerActorPose{2, 0, 0, 270};
    return true;
  };
  links.current_fov_degrees = [] { return 45.0f; };
  links.fighter_display_name = [](const std::string& code) { return code == "abc" ? std::string("Abe") : std::string("Dee"); };
  viewer_state().frame_count = 300;
  testing::internal::CaptureStdout();
  capture_director_view();
  director_state().running = true;
  // While the director runs, a capture is timed from its start: (300 - 210) / 60 = 1.50 s. The
  // capture before, with no script running, got 0.00.
  director_state().start_frame = 210;
  capture_director_view();
  const std::string log = testing::internal::GetCapturedStdout();
  const std::string path = (folder_.path() / "director-capture.txt").string();
  EXPECT_EQ(log, "[director] captured to " + path + "\n[viewer] Camera and places written to director-capture.txt\n"
                 "[director] captured to " + path + "\n[viewer] Camera and places written to director-capture.txt\n");
  // %T stands for the time, the one part in which the two captures differ. The camera's target is
  // put 5 along its direction, so z goes from 5 to 0.
  const std::string block = "# Abe and Dee, frame 300\n"
                            "%T camera 0.000 1.000 5.000 0.000 1.000 0.000\n"
                            "%T place 1 -2.000 0.000 0.000 90.0\n"
                            "%T place 2 2.000 0.000 0.000 270.0\n"
                            "# --cam 0.000,1.000,5.000,0.00,0.00,45.0 --p1-pos -2.000,0.000,0.000,90.0 --p2-pos "
                            "2.000,0.000,0.000,270.0\n";
  auto with_time = [&](const std::string& time) {
    std::string text = block;
    for (std::size_t at; (at = text.find("%T")) != std::string::npos;) text.replace(at, 2, time);
    return text;
  };
  // The second capture is added after the first; the file is not replaced.
  EXPECT_EQ(read_text_file(path), with_time("0.00") + with_time("1.50"));
  // The same character twice names it twice; without the actors only the camera line.
  viewer_state().character2.clear();
  // With this link empty the place lines and the two position options are left out.
  links.actor_pose = nullptr;
  director_state().running = false;
  const std::string alone = director_capture_text();
  EXPECT_EQ(alone, "# Abe and Abe, frame 300\n0.00 camera 0.000 1.000 5.000 0.000 1.000 0.000\n"
                   "# --cam 0.000,1.000,5.000,0.00,0.00,45.0\n");
}

}  // namespace
}  // namespace talvok
