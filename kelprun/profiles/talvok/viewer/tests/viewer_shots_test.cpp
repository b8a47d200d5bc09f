/*
 * Runs whole camera shots frame by frame against a fake recorder. start_shot() or start_glide()
 * begins the work, step() plays one frame through viewer_shot_step(), and the links put captions,
 * camera positions and recorder calls into the fixture's fields. A shot moves through its states
 * in order: 1 counts down, 2 holds on mark A, 3 glides to mark B, 4 waits for the end, and 0 is
 * idle again. The last tests cover the names of the files and the folder they go to.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_shots.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::ScopedEnv;
using viewer_testing::TempFolder;

// A fake live recording: starts when asked, counts frames while on, saves when stopped.
struct FakeRecording {
  LiveRecordingStatus status;
  std::vector<std::filesystem::path> started;
  int stops = 0;
  // When not empty, the start fails and hands this text back as the error.
  std::string refuse;
};

class ViewerShotsTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    viewer_state().on = true;
    viewer_links().live_recording_status = [this] { return fake_.status; };
    viewer_links().start_live_recording = [this](const std::filesystem::path& path, std::string& error) {
      if (!fake_.refuse.empty()) {
        error = fake_.refuse;
        return false;
      }
      fake_.started.push_back(path);
      fake_.status.recording = true;
      return true;
    };
    viewer_links().stop_live_recording = [this] {
      ++fake_.stops;
      fake_.status.recording = false;
      // Stopping leaves the save running; it ends only when a test clears this flag.
      fake_.status.saving = true;
    };
    viewer_links().set_overlay_caption = [this](const std::string& text) { caption_ = text; };
    viewer_links().set_camera_override = [this](bool on, const std::array<float, 3>& eye, const std::array<float, 3>&) {
      override_on_ = on;
      eye_x_ = eye[0];
    };
    camera_marks().a_set = camera_marks().b_set = true;
    // The eye's x is 0 on mark A and 10 on mark B, so eye_x_ alone tells where the camera is.
    camera_marks().mark_a = {0, 1, 0, 0, 1, -4};
    camera_marks().mark_b = {10, 1, 0, 10, 1, -4};
    // At 60 frames per second this is a glide of 15 frames.
    camera_marks().glide_seconds = 0.25f;
  }
  void TearDown() override { viewer_testing::reset_viewer(); }

  void step() {
    ++viewer_state().frame_count;
    // Counted before the viewer's step, so the step already sees this frame in the total.
    if (fake_.status.recording) ++fake_.status.frames;
    testing::internal::CaptureStdout();
    viewer_shot_step();
    log_ += testing::internal::GetCapturedStdout();
  }

  FakeRecording fake_;
  // Neither starting value can come from a real call in these tests, so an untouched caption or
  // camera is not mistaken for an empty caption or for x = 0 on mark A.
  std::string caption_ = "unset";
  bool override_on_ = false;
  float eye_x_ = -1;
  std::string log_;
  TempFolder folder_{"shots"};
  // Has to stay below folder_: members are built in the order of their declaration, and this one
  // needs the folder's path.
  ScopedEnv env_{{"TALVOK_VIEWER_SHOT_DIR", folder_.path().string()}};
};

TEST_F(ViewerShotsTest, AShotRecordsTheGlideAndStopsWhenTheActorSettles) {
  testing::internal::CaptureStdout();
  start_shot();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(viewer_state().shot_state, 1);
  EXPECT_TRUE(override_on_);
  // The camera is on mark A from the start of the countdown, before anything is recorded.
  EXPECT_EQ(eye_x_, 0);
  step();  // the countdown: 2 -> 1
  EXPECT_EQ(caption_, "REC 0:00");
  EXPECT_TRUE(fake_.started.empty());
  step();  // 1 -> 0: the recording starts
  ASSERT_EQ(fake_.started.size(), 1u);
  EXPECT_EQ(fake_.started[0].parent_path(), folder_.path());
  EXPECT_EQ(viewer_state().shot_state, 2);
  const u64 on_mark_a = viewer_state().frame_count;
  while (viewer_state().shot_state == 2) step();
  // The hold on mark A lasts 15 frames, and the move begins as it ends.
  EXPECT_EQ(viewer_state().frame_count - on_mark_a, 15u);
  EXPECT_EQ(viewer_state().mark_glide_frames, 15);
  EXPECT_TRUE(viewer_state().move_playing);
  // Cleared by hand, as no guest runs here to finish the move.
  viewer_state().move_playing = false;  // the actor stands: action -1 without a runtime
  const u64 glide_start = viewer_state().mark_glide_start;
  while (viewer_state().shot_state == 3) step();
  // The glide takes 0.25 s x 60 = 15 frames, counted from the start the viewer noted itself.
  EXPECT_EQ(viewer_state().frame_count - glide_start, 15u);
  EXPECT_EQ(eye_x_, 10);  // on mark B exactly at the glide's last frame
  // Without a runtime actor 0 is never idle: the shot ends after 900 frames.
  const u64 finishing = viewer_state().frame_count;
  while (viewer_state().shot_state == 4) step();
  EXPECT_EQ(viewer_state().frame_count - finishing, 900u);
  EXPECT_EQ(fake_.stops, 1);
  // The end of the shot also gives the camera back.
  EXPECT_FALSE(override_on_);
  EXPECT_NE(log_.find("[viewer] Saving the recording...\n"), std::string::npos);
  EXPECT_EQ(caption_, "SAVING");
  // The save ends once: one notice, not repeated.
  fake_.status.saving = false;
  fake_.status.saved_path = (folder_.path() / "shot_1.mp4").string();
  fake_.status.frames_left_out = 3;
  // Two steps after the save ended: the first reports it, the second must stay silent.
  step();
  step();
  EXPECT_EQ(caption_, "");
  EXPECT_EQ(viewer_state().notice_text, "Saved shot_1.mp4 (3 frames left out)");
  const std::string saved = "[viewer] Saved shot_1.mp4 (3 frames left out)\n";
  // The first and the last place found are the same, which rules out a second copy in the log.
  EXPECT_EQ(log_.find(saved), log_.rfind(saved));
}

TEST_F(ViewerShotsTest, WithTheLoopOnTheShotEnds60FramesAfterMarkB) {
  // A looping move never settles, so the shot waits a fixed 60 frames instead of the long limit of
  // 900.
  viewer_state().move_loop = true;
  start_shot();
  while (viewer_state().shot_state != 4) step();
  const u64 finishing = viewer_state().frame_count;
  while (viewer_state().shot_state == 4) step();
  EXPECT_EQ(viewer_state().frame_count - finishing, 60u);
}

TEST_F(ViewerShotsTest, ACaptionCountsMinutesAndSeconds) {
  fake_.status.recording = true;
  fake_.status.fps = 30;
  // step() adds the missing frame: 2250 frames at 30 per second are 75 s, shown as 1:15.
  fake_.status.frames = 30 * 75 - 1;
  step();
  EXPECT_EQ(caption_, "REC 1:15");
  // Dividing by 1 instead of 0, the 60 frames after the step read as 60 s, or 1:00.
  fake_.status.fps = 0;  // taken as 1
  fake_.status.frames = 59;
  step();
  EXPECT_EQ(caption_, "REC 1:00");
}

TEST_F(ViewerShotsTest, ARefusedRecordingLeavesShotsIdle) {
  fake_.refuse = "ffmpeg was not found (ffmpeg/ffmpeg.exe beside the game)";
  start_shot();
  // The recorder is asked at the end of the countdown, in the second step, so the refusal arrives
  // there.
  step();
  step();
  EXPECT_EQ(viewer_state().shot_state, 0);
  EXPECT_FALSE(viewer_state().recording);
  EXPECT_EQ(viewer_state().notice_text, "Cannot record: ffmpeg was not found (ffmpeg/ffmpeg.exe beside the game)");
  // A failed save is reported once.
  fake_.status.message = "the encoder stopped";
  step();
  EXPECT_EQ(viewer_state().notice_text, "Recording failed: the encoder stopped");
}

TEST_F(ViewerShotsTest, ASecondShotWhileOneRunsIsIgnoredAndLeavingStopsEverything) {
  start_shot();
  step();
  step();
  // The first shot is already recording; a second start must not reach the recorder.
  start_shot();
  EXPECT_EQ(fake_.started.size(), 1u);
  step();
  // Leaving ends the shot, the glide and the recording in one step, and the recorder is stopped
  // once.
  viewer_state().leave_requested = true;
  step();
  EXPECT_EQ(viewer_state().shot_state, 0);
  EXPECT_FALSE(viewer_state().recording);
  EXPECT_FALSE(viewer_state().mark_glide_playing);
  EXPECT_EQ(fake_.stops, 1);
}

TEST_F(ViewerShotsTest, WithTheFreeCameraAGlideEndsOnMarkB) {
  viewer_state().free_camera = true;
  start_glide();
  for (int i = 0; i < 15; ++i) step();
  EXPECT_FALSE(viewer_state().mark_glide_playing);
  // Unlike the end of a shot, a glide with the free camera keeps the override, so the view stays
  // on mark B.
  EXPECT_TRUE(override_on_);
  EXPECT_EQ(eye_x_, 10);
  EXPECT_FALSE(director_state().camera_held);
}

TEST_F(ViewerShotsTest, NamesInOneSecond) {
  const std::time_t when = 1767000000;
  const std::filesystem::path first = shot_video_path_at(folder_.path(), when);
  EXPECT_EQ(first.parent_path(), folder_.path());
  const std::string stem = first.stem().string();
  EXPECT_EQ(stem.rfind("shot_", 0), 0u);
  // Only the length is compared, so the test does not depend on the digits the time turns into.
  EXPECT_EQ(stem.size(), std::string("shot_20260101_000000").size());
  // Creating the file makes the name taken; the next call for the same second then appends _2, and
  // after that _3.
  std::ofstream(first) << "x";
  const std::filesystem::path second = shot_video_path_at(folder_.path(), when);
  EXPECT_EQ(second, folder_.path() / (stem + "_2.mp4"));
  std::ofstream(second) << "x";
  EXPECT_EQ(shot_video_path_at(folder_.path(), when), folder_.path() / (stem + "_3.mp4"));

  const std::filesystem::path prefix = beauty_shot_prefix_at(folder_.path(), when);
  EXPECT_EQ(prefix.filename().string().rfind("viewer_", 0), 0u);
  // A prefix counts as taken once its _beauty.png exists.
  std::ofstream(prefix.string() + "_beauty.png") << "x";
  EXPECT_EQ(beauty_shot_prefix_at(folder_.path(), when).string(), prefix.string() + "_2");
}

TEST_F(ViewerShotsTest, TheShotFolderFallsBackToTheDesktop) {
  EXPECT_EQ(viewer_shot_folder(), folder_.path());
  // An empty shot folder counts as not set. HOME and the config folder point into the temporary
  // folder, so the real desktop is not looked at.
  ScopedEnv home{{"TALVOK_VIEWER_SHOT_DIR", ""}, {"HOME", folder_.path().string()},
                 {"XDG_CONFIG_HOME", (folder_.path() / "config").string()}};
  EXPECT_EQ(viewer_shot_folder(), folder_.path() / "Desktop");
  std::filesystem::create_directories(folder_.path() / "config");
  // The desktop entry wins over HOME/Desktop, and the $HOME in it is replaced by the variable's
  // value.
  std::ofstream(folder_.path() / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
  EXPECT_EQ(viewer_shot_folder(), folder_.path() / "Schreibtisch");
}

}  // namespace
}  // namespace talvok
