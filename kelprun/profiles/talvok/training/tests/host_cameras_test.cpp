// The host cameras against models in double precision: the free camera's moves and turns, the
// look-at override, 120 frames of the follow camera behind a turning fighter and its realigning,
// the stick mapping (and the host's turn through it, with the noted input in the position log),
// the view lean, the camera-cut test and the cinematic detection.
#include "talvok/training/host_cameras.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "cameras/camera_steps.h"
#include "fighter_objects.h"
#include "kelprun/guest_memory.h"
#include "talvok/gpu/camera_views.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/training/cinematic.h"
#include "talvok/training/position_log.h"
#include "talvok/training/view_lean.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

// Compares the host cameras with models worked out again in double precision, from fighters
// written into guest memory. Most views are judged through to_view, by where they send chosen
// world points, and this tolerance bounds the difference. Camera, stick, cinematic and switch
// states are global, so the Cameras fixture resets them around each of its tests. The follow
// camera's update also records the stick mapping that camera_relative_direction reads, so the
// update has to come first and be recent.
constexpr double kClose = 1e-5;

// Where a view takes a world point (row-vector convention of the GE's view matrix).
Vec3 to_view(const ViewMatrix& v, const Vec3& p) {
  Vec3 out{};
  // Elements 0 to 8 are three rows, the images of the world's x, y and z axes, and 9 to 11 are the
  // translation added after them.
  for (int e = 0; e < 3; ++e) out[e] = p[0] * v[e] + p[1] * v[3 + e] + p[2] * v[6 + e] + v[9 + e];
  return out;
}

void expect_near(const Vec3& a, const Vec3& b, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], kClose) << what << " [" << i << "]";
}

// A view that looks down -z from (1, 2, 10), turned a little about y.
ViewMatrix game_view() {
  const double a = 0.3, c = std::cos(a), s = std::sin(a);
  const Vec3 eye = {1, 2, 10};
  const Vec3 f = {-s, 0, -c}, r = {c, 0, -s}, u = {0, 1, 0};
  // With f along -z at angle 0, r x f gives u, so the basis is right-handed and points ahead of
  // the camera get a negative z.
  return view_along(eye, f, r, u);
}

struct Cameras : ::testing::Test {
  kelprun::GuestMemory memory{0x2000000};
  void SetUp() override {
    reset_host_cameras();
    cinematic_state() = CinematicState{};
    live_switches().reset();
  }
  // Resetting again afterwards keeps a changed camera or switch from reaching tests outside this
  // fixture.
  void TearDown() override { SetUp(); }
  void fighter(u32 slot, float x, float y, float z, double facing) {
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot, 1);
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4, kFighters[slot]);
    memory.store32(kFighters[slot] + 544, 1);
    memory.store32(kFighters[slot] + 1280, std::bit_cast<u32>(x));
    memory.store32(kFighters[slot] + 1284, std::bit_cast<u32>(y));
    memory.store32(kFighters[slot] + 1288, std::bit_cast<u32>(z));
    // A facing is stored as a 16-bit angle with 65536 steps to the turn: pi / 2 becomes 0x4000.
    // The mask wraps a value that rounds up to a full turn back to 0.
    memory.store32(kFighters[slot] + 1328, static_cast<u32>(std::lround(facing * 65536 / (2 * M_PI))) & 0xFFFF);
  }
};

TEST_F(Cameras, TheFreeCameraMovesAndTurnsItsBase) {
  CameraOverride view{true, true, game_view(), {}};
  // Seeding takes the current matrix as the base that later moves work from, and must itself leave
  // the view where it was.
  seed_free_camera(view);
  const Vec3 points[] = {{0, 0, 0}, {3, -1, 2}, {-4, 5, -6}};
  for (const Vec3& p : points) expect_near(to_view(view.matrix, p), to_view(game_view(), p), "unmoved");
  move_free_camera(view, 1, 0.5, 2, 0.2, 0.1);
  // The pitch would reach 0.1 + 2.0 = 2.1 and is held at 1.5, short of looking straight up or
  // down; the yaw just adds up to 0.2 - 0.05 = 0.15.
  move_free_camera(view, -0.5, 0, 1, -0.05, 2.0);  // the pitch stops at 1.5
  const FreeCamera& c = host_cameras().free;
  EXPECT_NEAR(c.pitch, 1.5, 1e-12);
  EXPECT_NEAR(c.yaw, 0.15, 1e-12);
  // The model: current(p) = (base(p) - offset) R, the offset walked along each move's basis.
  const double step = std::max<double>(std::hypot(game_view()[9], game_view()[10], game_view()[11]), 1.0) * 0.02;
  Vec3 offset{};
  const struct {
    double right, up, forward, yaw, pitch;
  } moves[] = {{1, 0.5, 2, 0.2, 0.1}, {-0.5, 0, 1, 0.15, 1.5}};
  // The table holds the angles after each move, because a move turns first and then walks along
  // the new basis. Forward is subtracted since the view looks down its own -z.
  for (const auto& m : moves) {
    const Basis r = free_camera_basis(m.yaw, m.pitch);
    for (int k = 0; k < 3; ++k) offset[k] += step * (m.right * r[k][0] + m.up * r[k][1] - m.forward * r[k][2]);
  }
  const Basis r = free_camera_basis(0.15, 1.5);
  for (const Vec3& p : points) {
    const Vec3 b = to_view(game_view(), p);
    Vec3 expected{};
    for (int e = 0; e < 3; ++e) {
      // The offset is in the base view's space, so it comes off before the turn; turning first
      // would swing the offset round as well.
      for (int j = 0; j < 3; ++j) expected[e] += (b[j] - offset[j]) * r[j][e];
    }
    expect_near(to_view(view.matrix, p), expected, "moved");
  }
  CameraOverride off{false, true, game_view(), game_view()};
  move_free_camera(off, 1, 1, 1, 1, 1);
  EXPECT_EQ(off.matrix, game_view()) << "off: nothing moves";
}

TEST_F(Cameras, TheOverrideLooksFromTheEyeAtTheTarget) {
  CameraOverride view;
  const Vec3 eye = {2, 3, -4}, target = {-1, 1, 5};
  set_camera_override(view, true, eye, target);
  ASSERT_TRUE(view.on && view.seeded);
  const double length = std::hypot(-3.0, -2.0, 9.0);
  expect_near(to_view(view.matrix, eye), {0, 0, 0}, "the eye at the origin");
  expect_near(to_view(view.matrix, target), {0, 0, -length}, "the target straight ahead");
  // A point one unit above the eye lands at the cosine of the camera's pitch, here sqrt(90 / 94)
  // or about 0.978.
  const Vec3 up = to_view(view.matrix, {eye[0], eye[1] + 1, eye[2]});
  EXPECT_GT(up[1], 0.9) << "world up is up";
  // Elements 1, 4 and 7 form the view's up axis, which must have length 1 or the picture would be
  // stretched.
  EXPECT_NEAR(view.matrix[4] * view.matrix[4] + view.matrix[1] * view.matrix[1] + view.matrix[7] * view.matrix[7], 1, kClose);
  CameraPose pose;
  ASSERT_TRUE(current_camera_pose(view, game_view(), pose));
  expect_near(pose.position, eye, "pose");
  expect_near(pose.direction, {-3 / length, -2 / length, 9 / length}, "direction");

  const ViewMatrix before = view.matrix;
  // The two points are 0.00005 apart, too little to give a direction, so the call keeps the old
  // matrix instead of dividing by almost nothing.
  set_camera_override(view, true, {1, 1, 1}, {1, 1, 1.00005});
  EXPECT_EQ(view.matrix, before) << "eye and target too close: unchanged";
  // Looking straight down, forward is parallel to world up and their cross product vanishes, so
  // right needs a fixed fallback. The point one to the right and one below then lands at (1, 0,
  // -1).
  set_camera_override(view, true, {0, 0, 0}, {0, -5, 0});
  expect_near(to_view(view.matrix, {1, -1, 0}), {1, 0, -1}, "straight down: right is +x");
  set_camera_override(view, false, {}, {});
  EXPECT_FALSE(view.on);
  ASSERT_TRUE(current_camera_pose(view, game_view(), pose));
  expect_near(pose.position, {1, 2, 10}, "the game's view when off");
}

TEST_F(Cameras, TheFollowCameraTrailsATurningFighterFor120Frames) {
  FollowCamera& c = host_cameras().follow;
  c.smoothing = 0.2;
  c.side = 0.5;
  c.distance = 3;
  c.height = 1.5;
  c.ahead = 2;
  FollowView view;
  set_follow_camera(view, true);
  // The model, in double precision.
  Vec3 focus{};
  double yaw = 0;
  bool started = false;
  for (int frame = 0; frame < 120; ++frame) {
    const double facing_wanted = 0.04 * frame;
    const float x = 0.05f * frame, z = -0.03f * frame;
    // The facing goes in within one turn, so the stored angle fits its 16 bits.
    fighter(0, x, 0, z, std::fmod(facing_wanted, 2 * M_PI));
    update_follow_camera(memory, view, game_view(), frame, false);
    ASSERT_TRUE(view.has_pose) << frame;
    // The model reads the facing back as the 16-bit word holds it. Rounding can shift the angle by
    // up to 0.000048, which is more than the tolerance allows.
    const double facing = (static_cast<u32>(std::lround(std::fmod(facing_wanted, 2 * M_PI) * 65536 / (2 * M_PI))) & 0xFFFF) *
                          (2 * M_PI / 65536);
    const Vec3 target = {x, 0.7, z};
    // The first update puts focus and yaw right on the fighter; smoothing starts with the second.
    if (!started) {
      focus = target;
      yaw = facing;
      started = true;
    } else {
      Vec3 d;
      for (int i = 0; i < 3; ++i) d[i] = target[i] - focus[i];
      const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // The focus covers the smoothing share of the gap, or more where that would leave it over
      // 0.7 behind: a gap of 2 gives 1 - 0.7 / 2 = 0.65. This walk moves about 0.058 a frame and
      // its gap settles near 0.29, so 0.2 applies throughout.
      const double k = l > 0.7 && 1 - 0.7 / l > 0.2 ? 1 - 0.7 / l : 0.2;
      for (int i = 0; i < 3; ++i) focus[i] += k * d[i];
      // The yaw takes half the smoothing share and at most 0.07 a frame. Wrapping the difference
      // keeps the turn on the short way round once the facing passes pi, from frame 79 on (0.04 *
      // 79 = 3.16).
      yaw = wrap_angle(yaw + std::clamp(wrap_angle(facing - yaw) * 0.1, -0.07, 0.07));
    }
    const double sy = std::sin(yaw), cy = std::cos(yaw);
    // Forward is (sin yaw, 0, cos yaw) and the side offset runs along (-cos yaw, 0, sin yaw). The
    // height of 1.5 counts from the fighter's feet while the focus is 0.7 above them, which leaves
    // 0.8.
    const Vec3 eye = {focus[0] - sy * 3 - cy * 0.5, focus[1] + 0.8, focus[2] - cy * 3 + sy * 0.5};
    const Vec3 look = {focus[0] + sy * 2, focus[1], focus[2] + cy * 2};
    expect_near(to_view(view.matrix, eye), {0, 0, 0}, "eye " + std::to_string(frame));
    // The look point must fall on the view's -z axis: x and y are 0 and z is negative.
    const Vec3 ahead = to_view(view.matrix, look);
    EXPECT_NEAR(ahead[0], 0, kClose) << frame;
    EXPECT_NEAR(ahead[1], 0, kClose) << frame;
    EXPECT_LT(ahead[2], 0) << frame;
  }
  // A position that is not a number also clears the initialised flag, so the next good frame
  // starts at the fighter instead of smoothing from a bad focus.
  memory.store32(kFighters[0] + 1280, std::bit_cast<u32>(NAN));
  update_follow_camera(memory, view, game_view(), 120, false);
  EXPECT_FALSE(view.has_pose) << "no position: the game's view";
  EXPECT_FALSE(c.initialised);
  // A good position again, so that the cinematic alone can be what withholds the pose.
  fighter(0, 0, 0, 0, 0);
  update_follow_camera(memory, view, game_view(), 121, true);
  EXPECT_FALSE(view.has_pose) << "a cinematic: the game's view";
  c = FollowCamera{};
  update_follow_camera(memory, view, game_view(), 122, false);
  EXPECT_FALSE(view.has_pose) << "parameters not set: the eye is where it looks";
  // The smoothing is kept between 0.02 and 1: at 0 the camera would never catch up, and above 1 it
  // would overshoot.
  EXPECT_DOUBLE_EQ(adjust_follow_smoothing(2), 1.0);
  EXPECT_DOUBLE_EQ(adjust_follow_smoothing(-5), 0.02);
}

TEST_F(Cameras, RealignedTheFollowCameraIsRightBehindItsFighterAgain) {
  FollowCamera& c = host_cameras().follow;
  c.smoothing = 0.05;
  c.distance = 3;
  c.height = 1.5;
  FollowView view;
  set_follow_camera(view, true);
  fighter(0, 0, 0, 0, 0);
  update_follow_camera(memory, view, game_view(), 1, false);
  fighter(0, 4, 0, 2, M_PI / 2);  // moved and turned: the camera trails
  update_follow_camera(memory, view, game_view(), 2, false);
  // One update turns the yaw by at most 0.07 of the quarter turn, so the camera is still well off
  // here and the realigning has something to do.
  EXPECT_GT(std::abs(wrap_angle(c.yaw - M_PI / 2)), 0.1);
  realign_follow_camera();
  update_follow_camera(memory, view, game_view(), 3, false);
  EXPECT_NEAR(c.yaw, M_PI / 2, 1e-3);
  // The focus is the fighter's position raised by 0.7, reached in one update despite the smoothing
  // of 0.05.
  expect_near(c.focus, {4, 0.7, 2}, "focus");
  EXPECT_TRUE(view.on);
}

TEST_F(Cameras, TheStickTurnsThroughTheGameCameraAndTheFacing) {
  FollowView view;
  set_follow_camera(view, true);
  host_cameras().follow.distance = 2;
  fighter(0, 0, 0, 0, M_PI / 2);
  update_follow_camera(memory, view, game_view(), 50, false);
  const StickMapping& s = host_cameras().stick;
  EXPECT_EQ(s.frame, 50);
  // The mapping takes its ground axes, x and z, from the game's view with its 0.3 turn, not from
  // the follow camera's own view.
  EXPECT_NEAR(s.right[0], std::cos(0.3), kClose);
  EXPECT_NEAR(s.right[1], -std::sin(0.3), kClose);
  EXPECT_NEAR(s.forward[0], -std::sin(0.3), kClose);
  EXPECT_NEAR(s.forward[1], -std::cos(0.3), kClose);
  double a = 0, b = 0;
  // A mapping one frame old is still accepted; at 52 it is two frames old and refused, which also
  // clears in_use.
  ASSERT_TRUE(camera_relative_direction(memory, true, 51, 1, 0, a, b));
  const double th = (static_cast<u32>(std::lround(M_PI / 2 * 65536 / (2 * M_PI))) & 0xFFFF) * (2 * M_PI / 65536);
  // The ground axes are turned into the fighter's own frame. With the facing at pi / 2 the cosine
  // is 0 and the sine 1, so a is right's z, about -0.296, and b is forward's z, about -0.955.
  EXPECT_NEAR(a, -std::cos(th) * s.right[0] + std::sin(th) * s.right[1], kClose);
  EXPECT_NEAR(b, -std::cos(th) * s.forward[0] + std::sin(th) * s.forward[1], kClose);
  EXPECT_TRUE(s.in_use);
  EXPECT_FALSE(camera_relative_direction(memory, true, 52, 1, 0, a, b)) << "the mapping is two frames old";
  EXPECT_FALSE(s.in_use);
  // Frame 50 is the mapping's own frame, so age cannot be the reason for this refusal or the next.
  EXPECT_FALSE(camera_relative_direction(memory, false, 50, 1, 0, a, b)) << "follow camera off";
  memory.store32(TALVOK_GUEST_PAUSE_WORD, 1);
  EXPECT_FALSE(camera_relative_direction(memory, true, 50, 1, 0, a, b)) << "paused";
}

// The host's camera-relative controls ask through the installed hook: the follow camera's
// switch, the GPU's frame and the program's memory.
TEST_F(Cameras, TheInstalledTurnIsTheStickMappingOfThisFrame) {
  reset_gpu_state();
  install_camera_steps(memory);
  const HostFeatureHooks& hooks = host_feature_hooks();
  ASSERT_TRUE(hooks.camera_turn);
  fighter(0, 0, 0, 0, 0.4);
  // The hook takes no frame argument and reads this number instead, so it has to match the frame
  // of the mapping noted below.
  gpu_state().frame_number = 70;
  hooks.set_follow_camera(true);
  update_follow_camera(memory, gpu_state().views.follow, game_view(), 70, false);
  double a = 5, b = 5, expected_a = 0, expected_b = 0;
  ASSERT_TRUE(camera_relative_direction(memory, true, 70, 0.6, 0.8, expected_a, expected_b));
  ASSERT_TRUE(hooks.camera_turn(0.6, 0.8, a, b));
  EXPECT_NEAR(a, expected_a, kClose);
  EXPECT_NEAR(b, expected_b, kClose);
  hooks.set_follow_camera(false);
  // Marker values: a refused turn must leave the caller's two outputs alone.
  a = b = 5;
  EXPECT_FALSE(hooks.camera_turn(0.6, 0.8, a, b)) << "follow camera off";
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 5);
  // The hooks were installed over this test's memory, which goes away with the fixture, so they
  // are taken out before another test can call them.
  reset_host_feature_hooks();
  reset_draw_hooks();
  reset_frame_steps();
  reset_gpu_state();
}

// The position log's input line carries what the camera-relative controls last noted.
TEST_F(Cameras, ThePositionLogPrintsTheNotedRelativeInput) {
  note_relative_input(0x0020, 0x0010, {1, 0, -0.25f, 0.5f});
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  write_position_log(file, memory, 9, FollowView{}, game_view(), Projection{});
  std::rewind(file);
  std::string text(4096, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  // The line breaks at both ends tie the match to one whole line. The two input words print as
  // four hex digits and the four floats with three decimals.
  EXPECT_NE(text.find("\n9,input,0,0.0,0020,0010,1.000,0.000,-0.250,0.500,0\n"), std::string::npos) << text;
}

TEST_F(Cameras, TheViewLeansTenPercentAFrameTowardItsSlotAndLogsOnce) {
  fighter(2, 1.5f, 0, 2, 0);
  const ViewMatrix raw = game_view();
  Projection projection{};
  projection[0] = 1.2f;
  projection[5] = 1.6f;
  ViewLean lean;
  ViewMatrix view = raw;
  // The target in double: the fighter's aim point through the raw view, scaled and bounded.
  const Vec3 q = to_view(raw, {1.5, 0.8, 2});
  // The aim point must lie in front of the camera, since the bounds below scale with its depth.
  ASSERT_LT(q[2], -0.5);
  // Half the picture's height at the fighter's depth: the depth divided by the vertical scale,
  // about 7.5 / 1.6 = 4.7.
  const double h = -q[2] / 1.6;
  // The lean takes 55% of the sideways offset, at most 0.45 of half the picture's width. Here that
  // is about 2.84 * 0.55 = 1.56 against a bound of 2.81, so the bound stays unused.
  const double tx = std::clamp(q[0] * 0.55, -0.45 * -q[2] / 1.2, 0.45 * -q[2] / 1.2);
  const double ty = std::clamp((q[1] + 0.15 * h) * 0.275, -0.25 * h, 0.25 * h);
  double lx = 0, ly = 0;
  ::testing::internal::CaptureStdout();
  for (int frame = 0; frame < 30; ++frame) {
    battle_royale_view_lean(memory, lean, lean_slot_of_mask(4), raw, projection, false, 900 + frame, view);
    // Each frame closes a tenth of what is left, so after 30 frames the lean has covered 1 -
    // 0.9^30, about 96% of the way.
    lx += (tx - lx) * 0.1;
    ly += (ty - ly) * 0.1;
    EXPECT_NEAR(lean.offsets[0], lx, kClose) << frame;
    EXPECT_NEAR(lean.offsets[1], ly, kClose) << frame;
    // The offsets come off the raw view's translation each frame, so they do not pile up in the
    // matrix.
    EXPECT_NEAR(view[9], raw[9] - lx, kClose);
    EXPECT_NEAR(view[10], raw[10] - ly, kClose);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[gpu] online Battle Royale: the view leans toward slot 2's fighter (frame 900)\n");
  EXPECT_TRUE(lean.on);
  EXPECT_EQ(lean.leaning_slot, 2);
  battle_royale_view_lean(memory, lean, lean_slot_of_mask(4), raw, projection, true, 930, view);
  EXPECT_NEAR(lean.offsets[0], lx * 0.9, kClose) << "a cinematic aims at no lean";
  // A mask of 3 has two slots set and names no single fighter, hence -1; 8 has only bit 3 set.
  EXPECT_EQ(lean_slot_of_mask(3), -1);
  EXPECT_EQ(lean_slot_of_mask(8), 3);
}

TEST(CameraCut, EyeMovesTurnsAndZooms) {
  const ViewMatrix still = view_along({0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
  Projection lens{};
  lens[0] = 1;
  lens[5] = 1;
  struct Case {
    const char* name;
    ViewMatrix view;
    float zoom0, zoom5;
    bool cut;
  };
  // The limiting angle, about 15 degrees. The two turned cases lie 0.001 rad on either side of it,
  // clear of rounding in the matrix.
  const double turn = std::acos(0.966);
  const auto turned = [](double a) {
    return view_along({0, 0, 0}, {-std::sin(a), 0, -std::cos(a)}, {std::cos(a), 0, -std::sin(a)}, {0, 1, 0});
  };
  const Case cases[] = {
      {"eye 1.5", view_along({1.5, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}), 1, 1, false},
      {"eye 1.51", view_along({0, 1.51, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}), 1, 1, true},
      {"turn within cosine 0.966", turned(turn - 0.001), 1, 1, false},
      {"turn past it", turned(turn + 0.001), 1, 1, true},
      {"zoom 1.1666", still, 1.1666f, 1, false},
      {"zoom 1.1668", still, 1, 1.1668f, true},
      {"zoom out 1.17", still, 1 / 1.17f, 1, true},
      {"a lens of 0 is no zoom", still, 0, 1, false},
  };
  for (const Case& c : cases) {
    // Only the two scale elements change, so each case tests a single cause. Either of them alone
    // can make a cut, whether the zoom goes in or out.
    Projection after = lens;
    after[0] = c.zoom0;
    after[5] = c.zoom5;
    EXPECT_EQ(camera_cut_between(still, lens, c.view, after), c.cut) << c.name;
  }
  Projection wide{};
  wide[5] = 1;
  // A vertical scale of 1 means a half angle of atan(1 / 1) = 45 degrees. The horizontal scale is
  // left at 0, so the angle comes from element 5 alone.
  EXPECT_NEAR(game_view_fov(wide), 90.0, 1e-9);
}

TEST_F(Cameras, CinematicMovesAndTheirTwoFrameHold) {
  fighter(1, 0, 0, 0, 0);
  struct Case {
    u32 action, flags;
    bool cinematic;
  };
  // The neighbours pin the edges: 228 is no cinematic and 229 is, and 386 to 389 lie between 385
  // and 390, which are not. The last case repeats 228 with a flag that makes it one whatever the
  // action.
  const Case cases[] = {{228, 0, false}, {229, 0, true}, {4326, 0, true}, {54, 0, true},  {385, 0, false},
                        {386, 0, true},  {389, 0, true}, {390, 0, false}, {228, 0x1000000, true}};
  kelprun::u64 frame = 10;
  for (const Case& c : cases) {
    // Without this reset, the hold from a cinematic case would make the next plain one answer
    // true.
    cinematic_state() = CinematicState{};
    memory.store32(kFighters[1] + 1512, c.action);
    memory.store32(kFighters[1] + 532, c.flags);
    EXPECT_EQ(cinematic_showing(memory, frame++), c.cinematic) << c.action;
  }
  cinematic_state() = CinematicState{};
  memory.store32(kFighters[1] + 532, 0);
  memory.store32(kFighters[1] + 1512, 229);
  EXPECT_TRUE(cinematic_showing(memory, 100));
  EXPECT_EQ(cinematic_state().slot, 1u);
  memory.store32(kFighters[1] + 1512, 1);
  // The action has already changed, but the answer for frame 100 is kept, so callers within one
  // frame agree.
  EXPECT_TRUE(cinematic_showing(memory, 100)) << "one answer a frame";
  EXPECT_TRUE(cinematic_showing(memory, 101));
  EXPECT_TRUE(cinematic_showing(memory, 102));
  // The last cinematic frame was 100, so the hold covers 101 and 102 and ends here.
  EXPECT_FALSE(cinematic_showing(memory, 103));
  memory.store32(kFighters[1] + 1512, 229);
  // The action is a cinematic one again, but with its play word at 0 the fighter is not looked at.
  memory.store32(kFighters[1] + 544, 0);
  EXPECT_FALSE(cinematic_showing(memory, 104)) << "a fighter off the field";
}

}  // namespace
}  // namespace talvok
