/*
 * Checks what the viewer does with the camera and the scene on a single call: where the camera
 * looks, how a mark is kept and what a reload stops. The fixture supplies the camera and two
 * actors through links that read its own fields, so a test changes eye_, direction_ or actors_ and
 * calls again.
 */
#include <gtest/gtest.h>

#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/viewer_frame.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::TempFolder;

class SceneCallsTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    viewer_state().program_folder = folder_.path();
    viewer_links().current_camera_pose = [this](std::array<float, 3>& position, std::array<float, 3>& direction) {
      position = eye_;
      direction = direction_;
      return true;
    };
    viewer_links().actor_pose = [this](int row, ViewerActorPose& pose) {
      if (!actors_) return false;
      // The actors stand 4 apart and face each other, with their midpoint 10 units in front of the
      // default eye.
      pose = row == 0 ? ViewerActorPose{-2, 0, -10, 90} : ViewerActorPose{2, 0, -10, 270};
      return true;
    };
  }
  void TearDown() override { viewer_testing::reset_viewer(); }
  std::array<float, 3> eye_{0, 1, 0};
  std::array<float, 3> direction_{0, 0, -1};
  bool actors_ = true;
  TempFolder folder_{"scene_calls"};
};

TEST_F(SceneCallsTest, TheLookPoseAimsAtTheActorsMidpointDistance) {
  // The pose is the eye followed by a target, placed along the view direction at the distance of
  // the actors: 0 - 10 = -10 in z.
  EXPECT_EQ(camera_look_pose(), (std::array<float, 6>{0, 1, 0, 0, 1, -10}));
  // Facing away from the actors: 4 units in front of the eye.
  direction_ = {0, 0, 1};
  EXPECT_EQ(camera_look_pose(), (std::array<float, 6>{0, 1, 0, 0, 1, 4}));
  // Without the actors' poses the centre is (0, 1, 0), right at the eye: 4 units again.
  actors_ = false;
  EXPECT_EQ(camera_look_pose(), (std::array<float, 6>{0, 1, 0, 0, 1, 4}));
}

TEST_F(SceneCallsTest, ACameraMarkIsStoredWrittenAndNoticed) {
  testing::internal::CaptureStdout();
  // Mark 0 would be A and 1 is B. Just the marks that are set get a line in the file, so there is
  // no line for A.
  set_camera_mark(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[viewer] Camera B set (eye 0.00 1.00 0.00)\n");
  EXPECT_TRUE(camera_marks().b_set);
  EXPECT_FALSE(camera_marks().a_set);
  EXPECT_EQ(camera_marks().mark_b[5], -10);
  EXPECT_EQ(read_text_file(folder_.path() / "viewer-shot.cfg"),
            "# The model viewer's camera marks ([ and ]) and glide length (- and =).\nseconds 2.00\n"
            "b 0.0000 1.0000 0.0000 0.0000 1.0000 -10.0000\n");
}

TEST_F(SceneCallsTest, AReloadStopsARunningDirectorButKeepsAnArmedOne) {
  std::vector<std::string> stops;
  viewer_director_hooks().stop_director = [&](const std::string& reason) { stops.push_back(reason); };
  viewer_state().move_playing = true;
  // Armed but not yet running: this is the director that waits for the new scene, so the reload
  // must leave it alone.
  director_state().armed = true;
  reload_viewer_scene("abc", "abc");
  // The same code twice leaves the second character empty, meaning the same as the first.
  EXPECT_EQ(viewer_state().character2, "");
  EXPECT_FALSE(viewer_state().move_playing);
  EXPECT_TRUE(viewer_state().leave_requested);
  EXPECT_TRUE(stops.empty());
  // From here the reload has a director to stop, and must do so exactly once and give the reason.
  director_state().running = true;
  reload_viewer_scene("abc", "def");
  EXPECT_EQ(viewer_state().character2, "def");
  EXPECT_EQ(stops, std::vector<std::string>{"another battle"});
}

}  // namespace
}  // namespace talvok
