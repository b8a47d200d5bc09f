// The developer's camera keys: the follow camera switched by M with 5 or the controller's
// chord, realigned by R3 while on, its smoothing stepped by M with 9 and 0; the free camera's
// moves and turns (four times with Shift) and the frames it moved on, through the present,
// also while the model viewer's free camera runs.
#include "talvok/host/developer_camera.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "talvok/host/host_present.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/key_table.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/feature_hooks.h"
#include "window_host_test.h"

namespace talvok {
namespace {

using Move = std::array<double, 5>;

// The training library's cameras as the keys see them.
struct FakeCameras {
  bool follow = false;
  double smoothing = 0.2;
  int realigned = 0;
  // One entry for each call, so a test can count the calls as well as compare the amounts.
  std::vector<Move> moves;

  // The hooks keep a pointer to this object, so it must not move and must outlive them.
  void install() {
    HostFeatureHooks& hooks = host_feature_hooks();
    hooks.follow_camera_on = [this] { return follow; };
    hooks.set_follow_camera = [this](bool on) { follow = on; };
    hooks.follow_camera_realign = [this] { ++realigned; };
    hooks.follow_smoothing = [this] { return smoothing; };
    // The step is signed and the new value is returned, as the caller logs the smoothing after the
    // change.
    hooks.follow_camera_smoothing = [this](double step) { return smoothing += step; };
    hooks.free_camera_move = [this](double r, double u, double f, double yaw, double pitch) {
      moves.push_back({r, u, f, yaw, pitch});
    };
  }
};

// The key table, the controller and the hooks are shared by the whole test program. The destructor
// puts them back so that no held key reaches the next test, and it clears the hooks before
// cameras_, which they point to, is destroyed.
class DeveloperCamera : public WindowHostTest {
 protected:
  DeveloperCamera() {
    reset_host_feature_hooks();
    cameras_.install();
    open();
    refresh_keyboard_focus();
  }
  ~DeveloperCamera() override {
    key_table().release_all();
    host_controller() = HostController{};
    reset_host_feature_hooks();
  }
  // One frame's keys, with every key of the list held.
  void keys_frame(std::initializer_list<int> held) {
    for (int key : held) key_table().set(key, true);
    follow_camera_keys(log_);
    key_table().release_all();
    // This second call sees the keys up; without it the same key in the next keys_frame would
    // count as still held and not as a new press.
    follow_camera_keys(log_);  // released
  }

  FakeCameras cameras_;
};

TEST_F(DeveloperCamera, FollowCameraKeys) {
  keys_frame({'5'});
  EXPECT_FALSE(cameras_.follow) << "5 without M";
  key_table().set('5', true);
  follow_camera_keys(log_);
  key_table().set('M', true);
  follow_camera_keys(log_);
  key_table().release_all();
  follow_camera_keys(log_);
  EXPECT_FALSE(cameras_.follow) << "5 held before M: no new press";
  keys_frame({'M', '5'});
  EXPECT_TRUE(cameras_.follow);
  // The flag is set around one call by hand, so it stands for a single press and one realignment.
  host_controller().r3_pressed = true;
  follow_camera_keys(log_);
  host_controller().r3_pressed = false;
  EXPECT_EQ(cameras_.realigned, 1);
  // One step down and two up, 0.02 each: 0.2 goes to 0.18, back to 0.2, then to 0.22. The sums are
  // not exact in binary, hence the tolerance.
  keys_frame({'M', '9'});
  keys_frame({'M', '0'});
  keys_frame({'M', '0'});
  EXPECT_NEAR(cameras_.smoothing, 0.22, 1e-9);
  // The chord switches the same state as M with 5, with no key held, so here it turns the camera
  // off.
  host_controller().chord_pressed = true;
  follow_camera_keys(log_);
  host_controller().chord_pressed = false;
  EXPECT_FALSE(cameras_.follow);
  host_controller().r3_pressed = true;
  follow_camera_keys(log_);
  EXPECT_EQ(cameras_.realigned, 1) << "R3 with the follow camera off";
  // The whole log is compared, which also shows that the ignored presses wrote nothing.
  EXPECT_EQ(log_.str(),
            "[host] follow camera on, smoothing 0.2\n"
            "[host] follow camera realigned\n"
            "[host] follow camera smoothing 0.18\n"
            "[host] follow camera smoothing 0.2\n"
            "[host] follow camera smoothing 0.22\n"
            "[host] follow camera off, smoothing 0.22\n");
}

TEST_F(DeveloperCamera, FreeCameraKeysMoveAndTurn) {
  struct Case {
    std::vector<int> keys;
    Move move;
  };
  // Amounts are in the order of the hook's parameters. Shift multiplies by four, so F gives -4
  // instead of -1 and a turn of 0.03 becomes 0.12. Keys on different axes are joined into one
  // call.
  const Case cases[] = {
      {{'H'}, {1, 0, 0, 0, 0}},
      {{'F', vk::kShift}, {-4, 0, 0, 0, 0}},
      {{'Y', 'G'}, {0, 1, -1, 0, 0}},
      {{'R', 'T'}, {0, -1, 1, 0, 0}},
      {{vk::kRight}, {0, 0, 0, 0.03, 0}},
      {{vk::kLeft, vk::kDown, vk::kShift}, {0, 0, 0, -0.12, -0.12}},
  };
  for (const Case& c : cases) {
    cameras_.moves.clear();
    for (int key : c.keys) key_table().set(key, true);
    free_camera_keys();
    key_table().release_all();
    ASSERT_EQ(cameras_.moves.size(), 1u) << c.keys[0];
    for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(cameras_.moves[0][k], c.move[k], 1e-12) << c.keys[0];
  }
  // H gives 1 and F gives -1, so the sum is zero and the hook is not called. Such a frame is not
  // counted either: the counter stays at the number of cases above.
  cameras_.moves.clear();
  key_table().set('H', true);
  key_table().set('F', true);
  free_camera_keys();
  EXPECT_TRUE(cameras_.moves.empty()) << "opposite keys cancel out";
  EXPECT_EQ(developer_input().free_camera_moved_frames, std::size(cases));
}

TEST_F(DeveloperCamera, ThePresentMovesTheFreeCameraWhileItIsOn) {
  const auto frame = [&](kelprun::u64 us) {
    host_present(runtime_, picture_.data(), 480, 272, {us, 7, kNormalSpeed}, clock_, log_);
  };
  developer_input().developer_mode = true;
  // T stays held for the whole test, so each present with a free camera on adds one move, and the
  // first one shows that developer mode and a held key are not enough.
  key_table().set('T', true);
  bool viewer_free_camera = false;
  host_feature_hooks().viewer_free_camera = [&] { return viewer_free_camera; };
  frame(0);
  EXPECT_TRUE(cameras_.moves.empty()) << "the free camera is off";
  viewer_free_camera = true;
  frame(16683);
  EXPECT_EQ(cameras_.moves.size(), 1u) << "the model viewer's free camera";
  viewer_free_camera = false;
  developer_input().free_camera = true;
  frame(2 * 16683);
  frame(3 * 16683);
  // One move from the viewer's free camera and two from the developer's own.
  EXPECT_EQ(cameras_.moves.size(), 3u);
  std::ostringstream report;
  shutdown_host(report);
  // The camera was switched on by setting the flag directly, so the report says 0 switches, while
  // its 3 frames include the one moved for the viewer.
  EXPECT_NE(report.str().find("free camera on at exit, switched 0 times, moved on 3 frames\n"), std::string::npos)
      << report.str();
}

}  // namespace
}  // namespace talvok
