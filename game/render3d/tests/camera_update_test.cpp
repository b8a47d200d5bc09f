// The battle camera's frame: the update's current camera, entry steps and pause; the
// hand-over to the view at each follow rate; scripted moves, the timed orbit and recorded
// paths against a double-precision model; the shake on the view matrix; the event queries.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_layout.h"
#include "instance_guest.h"

namespace {

using namespace instance_test;
using namespace camera_layout;

// Guest functions run on a camera record in guest memory, and the tests read the record back as
// raw words and floats. The fixture builds a zeroed camera at kCam; a test then writes fields by
// offset, usually picks a mode, and calls the update or the apply step. Wanted positions are
// worked out on the host, some in double precision, and compared frame by frame. The battle's
// current camera, the path hold, the pads and the object slots lie outside the camera record, so
// making a new camera does not clear them.
constexpr u32 kFollow = kCam + 0x1800;
// ViewCamera.
constexpr u32 kViewRate = 24;

// Point moves: {active, vec3 start, local start, end, local end, counter, frames, curve}.
void put_point_move(InstanceGuest& g, u32 at, Vec3 start, Vec3 end, i32 counter, i32 frames) {
  // The words fill 64 bytes: the active flag at 0, twelve floats from 4 to 51, then counter,
  // frames and curve at 52, 56 and 60. The local points stay zero, so a move written here is
  // meaningful only when world space is selected.
  g.set_word(at, 1);
  g.put_floats(at + 4, {start[0], start[1], start[2], 0, 0, 0, end[0], end[1], end[2], 0, 0, 0});
  g.put_words(at + 52, {static_cast<u32>(counter), static_cast<u32>(frames), 0});
}

// Value moves: {active, start, end, counter, frames, curve}.
void put_value_move(InstanceGuest& g, u32 at, float start, float end, i32 frames) {
  // This record has no current value between the flag and the start, unlike the 28-byte scalar
  // moves of the orbit, so the two layouts cannot share a writer.
  g.set_word(at, 1);
  g.put_floats(at + 4, {start, end});
  g.put_words(at + 12, {0, static_cast<u32>(frames), 0});
}

// The product is formed in double before the division, so i / n never truncates as integers.
// Nothing is clamped here: callers limit i to n to hold the end value.
double lerp(double a, double b, int i, int n) { return a + (b - a) * i / n; }

class CameraUpdateTest : public testing::Test {
 protected:
  void SetUp() override {
    globals = g.call(symbols::sym_instance_camera_globals, {});
    battle = g.call(symbols::sym_instance_battle, {});
    create();
  }
  void create() {
    // Clearing the whole record first lets a test call create again for each case without values
    // of the previous case leaking in.
    for (u32 i = 0; i < 1384; i += 4) g.set_word(kCam + i, 0);
    ASSERT_EQ(g.call(symbols::sym_CamCreate, {kCam}), kCam);
  }
  // Choosing a mode also restarts the entry count: the first test leaves it at 4, and it reads 0
  // after the next mode change and a paused update.
  void set_mode(u32 mode) { g.call(symbols::sym_CamSetMode, {kCam, mode, 0}); }
  void update() { g.call(symbols::sym_CamUpdate, {kCam}); }
  Vec3 vec(u32 at) {
    const auto f = g.floats(at, 3);
    return {f[0], f[1], f[2]};
  }
  void expect_near(Vec3 got, std::array<double, 3> want, double tolerance, const char* what) {
    // A tolerance of 0 demands exact equality, which the orbit test uses for a target that must
    // not move at all.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " [" << i << "]";
  }
  InstanceGuest g;
  u32 globals = 0, battle = 0;
};

TEST_F(CameraUpdateTest, UpdateTakesTheCurrentSlotRunsTheEntryOnceAndStandsStillWhilePaused) {
  g.set_word(kCam + kFlags, kSecondPad);
  update();
  EXPECT_EQ(g.word(battle + kBattleCamera), kCam);
  EXPECT_EQ(g.word(kCam + kEntryCount), 1u);
  EXPECT_EQ(g.word(kCam + kView + kViewFlags) & 0x108, 0x108u) << "the free mode's pad control";
  update();
  EXPECT_EQ(g.word(kCam + kEntryCount), 1u) << "the entry runs once";

  set_mode(8);
  // The orbit count and angle are seeded with values other than zero, so reading 0 afterwards
  // proves that the entry cleared them.
  g.set_word(kCam + kOrbitFrames, 9);
  g.set_real(kCam + kScalarMoves + 28 + 4, 45.0f);
  g.set_word(kCam + kFlags, g.word(kCam + kFlags) | kRerunEntry | 0x4);
  // A count above zero means the entry has already run. Going from 3 to 4 can therefore come only
  // from the rerun flag, not from a first entry.
  g.set_word(kCam + kEntryCount, 3);
  update();
  EXPECT_EQ(g.word(kCam + kEntryCount), 4u) << "flag 0x2 reruns the entry";
  EXPECT_EQ(g.word(kCam + kFlags) & 0x6, 0u);
  EXPECT_EQ(g.word(kCam + kOrbitFrames), 0u) << "the orbit entry clears its count (no orbit: points coincide)";
  EXPECT_EQ(g.real(kCam + kScalarMoves + 28 + 4), 0.0f);

  set_mode(0);
  // The earlier updates left this camera in the battle's slot, so it is emptied to show that a
  // paused update does not write it again.
  g.set_word(battle + kBattleCamera, 0);
  g.set_word(kCam + kView + kViewFlags, g.word(kCam + kView + kViewFlags) | 0x108);
  const u32 pause = g.call(symbols::sym_instance_pause, {});
  g.set_word(pause, 15);
  update();
  g.set_word(pause, 0);
  EXPECT_EQ(g.word(battle + kBattleCamera), 0u) << "paused: not the current camera";
  EXPECT_EQ(g.word(kCam + kEntryCount), 0u);
  EXPECT_EQ(g.word(kCam + kView + kViewFlags) & 0x108, 0u) << "pad control off with fewer than 2 pad steps";
}

TEST_F(CameraUpdateTest, ApplyHandsTheCameraToTheViewAtItsFollowRate) {
  struct Case {
    const char* what;
    u32 flags;
    float want_rate;
    u32 flags_after;
  };
  // The order of the cases shows the precedence. The permanent snap wins and uses up neither flag;
  // the single snap clears only itself, so the slow follow is still waiting for the next apply;
  // the slow follow then clears itself, and with no flag left the record's own rate counts.
  const Case cases[] = {
      {"always snaps", kAlwaysSnap | kSnapOnce, 1.0f, kAlwaysSnap | kSnapOnce},
      {"snaps once", kSnapOnce | kFollowSlow, 1.0f, kFollowSlow},
      {"follows slowly once", kFollowSlow, 0.2f, 0},
      {"the record's rate", 0, 0.35f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    create();
    g.set_word(kCam + kFlags, c.flags | kShakeOff);
    g.set_real(kCam + kFollowRate, 0.35f);
    g.put_floats(kCam + kEye, {1, 2, 3, 4, 5, 6});
    // Angles are in 65536ths of a turn, and the view gets half the field of view but the whole
    // roll. So 8192 units become 4096, about 22.5 degrees, while the roll of -4096 becomes about
    // -22.5 degrees.
    g.set_word(kCam + kFov, 8192);
    g.set_word(kCam + kRoll, static_cast<u32>(-4096));
    g.call(symbols::sym_CamApply, {kCam});
    EXPECT_EQ(g.word(kCam + kFlags), c.flags_after | kShakeOff);
    EXPECT_FLOAT_EQ(g.real(kCam + kView + kViewRate), c.want_rate);
    EXPECT_EQ(g.floats(kCam + kView + kRequestedEye, 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(g.floats(kCam + kView + kRequestedTarget, 3), (std::vector<float>{4, 5, 6}));
    EXPECT_FLOAT_EQ(g.real(kCam + kView + kRequestedFov), 4096 * 0.005493164f);
    EXPECT_FLOAT_EQ(g.real(kCam + kView + kRequestedRoll), -4096 * 0.005493164f);
    EXPECT_EQ(g.word(kCam + kView + kViewFlags) & 0x30, 0x10u) << "smooth follow";
  }
}

TEST_F(CameraUpdateTest, ScriptedMovesInWorldSpaceEaseFromStartToEnd) {
  set_mode(2);
  g.set_word(kCam + kFlags, kWorldMoves);
  const Vec3 start = {1, 2, 3}, end = {5, -2, 7};
  constexpr int kFrames = 4;
  // A counter below zero delays the move. From -2 the eye shows its start through frame 2, is
  // three quarters along at frame 5 (x = 1 + 4 * 3 / 4 = 4), and reaches its end only with the
  // extra update after the loop.
  put_point_move(g, kCam + kEyeMove, start, end, -2, kFrames);
  put_point_move(g, kCam + kTargetMove, end, start, 0, kFrames);
  put_value_move(g, kCam + kRollMove, 0.0f, 90.0f, kFrames);
  put_value_move(g, kCam + kFovMove, 30.0f, 40.0f, kFrames);
  EXPECT_TRUE(g.call(symbols::sym_CamMoveActive, {kCam, 0}));
  for (int frame = 0; frame < kFrames + 2; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    update();
    // The eye's step lags the frame by its delay of 2, whereas the target, roll and field of view
    // started at counter 0 and use the frame itself.
    const int eye_i = frame - 2;
    std::array<double, 3> eye{}, target{};
    for (int k = 0; k < 3; ++k) {
      eye[k] = eye_i < 0 ? start[k] : lerp(start[k], end[k], std::min(eye_i, kFrames), kFrames);
      target[k] = lerp(end[k], start[k], std::min(frame, kFrames), kFrames);
    }
    expect_near(vec(kCam + kEye), eye, 1e-5, "eye");
    expect_near(vec(kCam + kTarget), target, 1e-5, "target");
    const int vi = std::min(frame, kFrames);
    EXPECT_EQ(static_cast<i32>(g.word(kCam + kRoll)), static_cast<i32>(lerp(0, 90, vi, kFrames) * kUnitsPerDegree));
    // The move gives half the field of view while the camera stores all of it, hence the factor 2:
    // a move value of 30 is stored as 60 degrees in angle units. The cast drops the fraction, as
    // it does for the roll.
    EXPECT_EQ(static_cast<i32>(g.word(kCam + kFov)),
              static_cast<i32>(kUnitsPerDegree * 2 * lerp(30, 40, vi, kFrames)));
    // A move of 4 frames takes 5 updates: steps 0 to 3 leave it active, and the update that writes
    // step 4, the end value, also switches it off.
    EXPECT_EQ(g.call(symbols::sym_CamMoveActive, {kCam, 1}), frame < kFrames ? 1u : 0u) << "ends past its frames";
  }
  EXPECT_EQ(g.call(symbols::sym_CamMoveActive, {kCam, 0}), 1u) << "the delayed eye still runs";
  update();
  EXPECT_EQ(g.call(symbols::sym_CamMoveActive, {kCam, 0}), 0u);
  EXPECT_EQ(vec(kCam + kEye), end);
}

TEST_F(CameraUpdateTest, TimedOrbitCirclesTheTargetByItsSpeed) {
  set_mode(8);
  g.put_floats(kCam + kOrbitEye, {0, 1.5f, 3});
  g.put_floats(kCam + kOrbitTarget, {0.5f, 1, 0});
  g.set_word(kCam + kScalarMoves, 1);  // move 0: a speed of 100 degrees a frame
  // A scalar move is 28 bytes: active flag, current value, start, end, counter, frames, curve.
  // Equal start and end over 1000 frames keep the speed at 100 for the whole test.
  g.put_floats(kCam + kScalarMoves + 8, {100, 100});
  g.put_words(kCam + kScalarMoves + 16, {0, 1000, 0});
  double angle = 0;
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    update();
    // The eye is placed with the angle from before this frame's step. Frame 0 shows the start
    // point and frame 1 shows -100 degrees, which puts the eye near (-2.95, 1.5, -0.52), on a
    // circle of radius 3 about the Y axis.
    const double b = angle * kPi / 180;
    expect_near(vec(kCam + kEye), {3 * std::sin(b), 1.5, 3 * std::cos(b)}, 2e-3, "eye");
    expect_near(vec(kCam + kTarget), {0.5, 1, 0}, 0, "target");
    angle -= 100;
    // The angle wraps only once it is below -360: after the fourth update -300 - 100 = -400
    // becomes -40. The running angle is kept as the current value of scalar move 1, at byte 28 +
    // 4.
    if (angle < -360) angle += 360;
    EXPECT_NEAR(g.real(kCam + kScalarMoves + 28 + 4), angle, 1e-4);
    EXPECT_EQ(g.word(kCam + kOrbitFrames), static_cast<u32>(frame + 1));
  }
}

TEST_F(CameraUpdateTest, PathPlaysItsKeysHoldsAndKeepsTheLastAtItsEnd) {
  const u32 eye = kKeys + 0x100, target = kKeys + 0x200, roll = kKeys + 0x300, fov = kKeys + 0x400;
  g.put_floats(eye, {1, 1, 1, 2, 2, 2, 3, 3, 3});
  g.put_floats(target, {0, 0, -1, 0, 0, -2, 0, 0, -3});
  g.put_floats(roll, {10, 20, 30});
  g.put_floats(fov, {40, 50, 60});
  // The key count is stored as a float at the head of the path data, apart from the four arrays of
  // keys.
  g.set_real(kKeys, 3.0f);
  set_mode(11);
  g.call(symbols::sym_CamSetPath, {kCam, kKeys, eye, target, roll, fov, 0});
  g.put_floats(kCam + kPathOrigin, {10, 0, 0});
  const int shown[] = {0, 0, 0, 1, 2, 2, 2};  // a hold of 2 after the first key
  for (int frame = 0; frame < 7; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    // The hold is set without naming a camera and lives in the shared globals. Set after key 0 was
    // shown, it repeats that key on frames 1 and 2, and key 1 follows on frame 3.
    if (frame == 1) g.call(symbols::sym_CamSetPathHold, {2});
    update();
    const int k = shown[frame];
    const float v = static_cast<float>(k + 1);
    expect_near(vec(kCam + kEye), {10 + v, v, v}, 1e-6, "eye");
    expect_near(vec(kCam + kTarget), {10, 0, -v}, 1e-6, "target");
    EXPECT_EQ(static_cast<i32>(g.word(kCam + kRoll)), static_cast<i32>((10.0f + 10 * k) * 182.04444f));
    // Path keys carry the whole field of view, so nothing is doubled here, unlike in the scripted
    // moves. Key 0 gives 40 * 182.04444 = 7281.78, stored as 7281.
    EXPECT_EQ(static_cast<i32>(g.word(kCam + kFov)), static_cast<i32>((40.0f + 10 * k) * 182.04444f));
    // The last key appears on frame 4 with the path still running. The end flag comes one update
    // later, when there is no further key, and the camera then keeps that key.
    const bool at_end = frame >= 5;
    EXPECT_EQ(g.word(kCam + kFlags) & kPathEnd, at_end ? kPathEnd : 0u);
    EXPECT_EQ(g.call(symbols::sym_CamIsEventActive, {kCam}), at_end ? 0u : 1u);
  }
  EXPECT_EQ(g.word(globals + kPathHold), 0u);
}

TEST_F(CameraUpdateTest, PathTurnsByTiltAndPitchAndFollowsItsReference) {
  const u32 eye = kKeys + 0x100, target = kKeys + 0x200, roll = kKeys + 0x300, fov = kKeys + 0x400;
  g.put_floats(eye, {0, 1, 0});
  g.put_floats(target, {1, 2, 3});
  g.put_floats(roll, {0});
  g.put_floats(fov, {0});
  g.set_real(kKeys, 1.0f);
  struct Case {
    const char* what;
    i32 tilt;
    float pitch;
    std::array<double, 3> target;  // eye (0, 1, 0) + the turned vector (1, 1, 3)
  };
  // Tilt counts 65536ths of a turn about Y, while pitch is in degrees about X. Half a turn of tilt
  // makes (1, 1, 3) into (-1, 1, -3), and half a turn of pitch makes it (1, -1, -3); adding the
  // eye gives the wanted targets.
  const Case cases[] = {{"half a turn of tilt", 32768, 0, {-1, 2, -3}}, {"half a turn of pitch", 0, 180, {1, 0, -3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    create();
    set_mode(11);
    g.call(symbols::sym_CamSetPath, {kCam, kKeys, eye, target, roll, fov, 0});
    g.set_word(kCam + kTilt, static_cast<u32>(c.tilt));
    g.set_real(kCam + kPathPitch, c.pitch);
    update();
    expect_near(vec(kCam + kTarget), c.target, 1e-4, "target");
  }
  // The reference matrix, copied from the followed one: a translation by (0, 0, 5).
  create();
  set_mode(11);
  g.call(symbols::sym_CamSetPath, {kCam, kKeys, eye, target, roll, fov, 0});
  // With points as row vectors this matrix maps (x, y, z) to (z, y, 5 - x). The target (1, 2, 3)
  // therefore lands at (3, 2, 4), and the eye (0, 1, 0) at (0, 1, 5).
  g.put_floats(kFollow, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 5, 1});
  g.set_word(kCam + kPathFollow, kFollow);
  update();
  expect_near(vec(kCam + kEye), {0, 1, 5}, 1e-6, "eye: rotated about Y, moved");
  expect_near(vec(kCam + kTarget), {3, 2, 4}, 1e-6, "target");
}

TEST_F(CameraUpdateTest, PathSteersByTheStickOnlyWithSideZeroPresent) {
  const u32 eye = kKeys + 0x100, target = kKeys + 0x200, roll = kKeys + 0x300, fov = kKeys + 0x400;
  g.put_floats(eye, {0, 0, 0});
  g.put_floats(target, {0, 0, -1});
  g.put_floats(roll, {0});
  g.put_floats(fov, {0});
  g.set_real(kKeys, 1.0f);
  const u32 pads = g.call(symbols::sym_instance_pads, {}), slots = g.call(symbols::sym_ChrSlotTable, {});
  struct Case {
    const char* what;
    u32 in_use, flags;
    int16_t x, y;
    i32 tilt;
    float height;
  };
  // Limits: yaw 1000 / 2000, height 2 / -3; rate 0.5: half of int(limit x |stick / 128|).
  const Case cases[] = {{"no side 0: no steering", 0, 0, 64, -64, 0, 0},
                        {"steered", 1, 0, 64, -64, 250, -0.75f},
                        {"capped height: the smaller of it and the limit", 1, 0x2000, 64, -64, 250, -1.5f},
                        {"up: the upper height limit", 1, 0, 0, 64, 0, 0.5f},
                        {"up capped: the larger of it and the limit", 1, 0x2000, 0, 64, 0, 1.0f},
                        {"far right: past the limit", 1, 0, 256, 0, 1000, 0},
                        {"far right capped: the limit", 1, 0x1000, 256, 0, 500, 0},
                        {"far left capped: the left limit", 1, 0x1000, -256, 0, 1000, 0},
                        {"inside the dead zone", 1, 0x3000, 10, -10, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    create();
    set_mode(11);
    g.call(symbols::sym_CamSetPath, {kCam, kKeys, eye, target, roll, fov, 0});
    g.put_words(slots, {c.in_use, kKeys});
    // Both axes share one word, x in the low half and y in the high half. Narrowing x to 16
    // unsigned bits first keeps a negative x such as -256 from spreading its sign bits over y.
    g.set_word(pads + 0x20, static_cast<uint16_t>(c.x) | static_cast<u32>(static_cast<uint16_t>(c.y)) << 16);
    g.set_word(kCam + kFlags, c.flags);
    g.set_real(kCam + kFollowRate, 0.5f);
    // The floats start at the yaw limits and run through the current height at byte 1188, which is
    // reset to 0, up to the two height limits. Each case therefore moves from a height and tilt of
    // zero.
    g.put_floats(kCam + 1176, {1000, 2000, 0, 0, 2, -3});
    update();
    EXPECT_EQ(static_cast<i32>(g.word(kCam + kTilt)), c.tilt);
    EXPECT_FLOAT_EQ(g.real(kCam + 1188), c.height);
    EXPECT_FLOAT_EQ(g.real(kCam + kEye + 4), c.height) << "the height lifts the eye";
  }
  g.put_words(slots, {0, 0});
  g.set_word(pads + 0x20, 0);
}

TEST_F(CameraUpdateTest, ANegativePathHoldCountsUpWhileThePathPlays) {
  const u32 eye = kKeys + 0x100, target = kKeys + 0x200, roll = kKeys + 0x300, fov = kKeys + 0x400;
  g.put_floats(eye, {1, 1, 1, 2, 2, 2, 3, 3, 3});
  g.put_floats(target, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  g.put_floats(roll, {0, 0, 0});
  g.put_floats(fov, {0, 0, 0});
  g.set_real(kKeys, 3.0f);
  set_mode(11);
  g.call(symbols::sym_CamSetPath, {kCam, kKeys, eye, target, roll, fov, 0});
  g.call(symbols::sym_CamSetPathHold, {static_cast<u32>(-2)});
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    update();
    // From -2 the hold reads -1, 0 and 0 after the three updates: it stops at zero and does not
    // turn into a positive hold.
    EXPECT_EQ(static_cast<i32>(g.call(symbols::sym_CamGetPathHold, {})), std::min(0, frame - 1));
    EXPECT_EQ(g.real(kCam + kEye), static_cast<float>(frame + 1)) << "a key every frame";
  }
}

TEST_F(CameraUpdateTest, ModeOneStaysAndModeSevenWaitsForItsFighter) {
  g.put_floats(kCam + kEye, {1, 2, 3, 4, 5, 6});
  set_mode(1);
  // The rest of the move is zero, so playing it would pull the eye away from (1, 2, 3).
  g.set_word(kCam + kEyeMove, 1);  // a move left over is not played in mode 1
  for (int frame = 0; frame < 2; ++frame) update();
  EXPECT_EQ(g.floats(kCam + kEye, 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  // Mode 7 without player 1 does nothing, its eye move included.
  set_mode(7);
  put_point_move(g, kCam + kEyeMove, {0, 1, 2}, {4, 1, -2}, 0, 2);
  update();
  EXPECT_EQ(g.floats(kCam + kEye, 3), (std::vector<float>{1, 2, 3})) << "no fighter: the camera stays";
  EXPECT_EQ(g.word(kCam + kEyeMove + 52), 0u) << "the move waits";
}

TEST_F(CameraUpdateTest, PathWithoutKeysKeepsTheCamera) {
  g.set_real(kKeys, 0.0f);
  set_mode(11);
  g.call(symbols::sym_CamSetPath, {kCam, kKeys, kKeys, kKeys, kKeys, kKeys, 0});
  // An origin other than zero would shift the camera if an update placed it from the path despite
  // the count of 0.
  g.put_floats(kCam + kPathOrigin, {1, 1, 1});
  g.put_floats(kCam + kEye, {1, 2, 3, 4, 5, 6});
  for (int frame = 0; frame < 3; ++frame) update();
  EXPECT_EQ(g.floats(kCam + kEye, 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(g.word(kCam + kFlags) & kPathEnd, kPathEnd);
}

TEST_F(CameraUpdateTest, ShakeSwaysTheViewMatrixAndEndsAtItsFrames) {
  // Two identical cameras, one with the shake off: the difference is the shake's offset.
  const u32 still = kCam + 0x2000;
  // The order matters: the still camera is created first, so that creating the other one
  // afterwards leaves the shaken view current, and the shake acts on the current view.
  g.call(symbols::sym_CamCreate, {still});
  create();  // the shaken camera's view is the current one
  g.set_word(still + kFlags, kShakeOff);
  g.call(symbols::sym_CamApply, {still});
  const auto rows = g.floats(still + kView + kViewMatrix, 16);
  g.call(symbols::sym_instance_cam_shake, {kCam, 2, 0, bits(0.5f), bits(0.25f)});
  g.call(symbols::sym_CamApply, {kCam});
  auto moved = g.floats(kCam + kView + kViewMatrix, 16);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(moved[12 + i] - rows[12 + i], 0.5 * rows[i], 1e-6) << "frame 0: row 0 x h";
  EXPECT_EQ(g.word(kCam + kShakeCounter), 1u);
  g.call(symbols::sym_CamApply, {kCam});
  moved = g.floats(kCam + kView + kViewMatrix, 16);
  // The strengths 0.5 and 0.25 have halved after one of the two frames. The offset is then about
  // -0.225 along row 0 and 0.084 along row 1.
  const double a = std::cos(154 * kPi / 180) * 0.25, b = std::sin(138 * kPi / 180) * 0.125;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(moved[12 + i] - rows[12 + i], a * rows[i] + b * rows[4 + i], 1e-3) << "frame 1 by the curve";
  }
  EXPECT_EQ(g.word(kCam) & 0x800000, 0u) << "ended at its frames";
  // With no current view the shared unit matrix stays a unit matrix; the shake still ends.
  g.call(symbols::sym_instance_cam_shake, {kCam, 1, 0, bits(3.0f), bits(3.0f)});
  g.call(symbols::sym_ViewClearCurrent, {});
  g.call(symbols::sym_CamStepShake, {kCam});
  EXPECT_EQ(g.floats(g.call(symbols::sym_instance_sys_work, {}), 16),
            (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(g.word(kCam) & 0x800000, 0u);
}

TEST_F(CameraUpdateTest, EventAndMoveQueriesByMode) {
  struct Case {
    const char* what;
    u32 mode, flags;
    u32 eye, roll;  // moves active
    u32 battle_flags;
    u32 event, eye_query;
  };
  const Case cases[] = {
      {"mode 2, no move", 2, 0, 0, 0, 0, 0, 0},          {"mode 2, eye", 2, 0, 1, 0, 0, 1, 1},
      {"mode 2, roll", 2, 0, 0, 1, 0, 1, 0},             {"mode 4 ignores moves", 4, 0, 1, 1, 0, 0, 0},
      {"mode 11 running", 11, 0, 0, 0, 0, 1, 0},         {"mode 11 at its end", 11, kPathEnd, 0, 0, 0, 0, 0},
      {"mode 12 rolling", 12, 0, 0, 1, 0, 1, 0},         {"the battle's event bit", 4, 0, 0, 0, 0x2000000, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The mode is written straight into the record and no update runs, so the answers depend only
    // on the fields set here.
    g.set_word(kCam + kMode, c.mode);
    g.set_word(kCam + kFlags, c.flags);
    g.set_word(kCam + kEyeMove, c.eye);
    g.set_word(kCam + kRollMove, c.roll);
    g.set_word(battle, c.battle_flags);
    EXPECT_EQ(g.call(symbols::sym_CamIsEventActive, {kCam}), c.event);
    EXPECT_EQ(g.call(symbols::sym_CamMoveActive, {kCam, 0}), c.eye_query);
    // The move query answers only in mode 2. A roll in mode 12 counts as an event, yet this query
    // still gives 0 for it.
    EXPECT_EQ(g.call(symbols::sym_CamMoveActive, {kCam, 2}), c.mode == 2 ? c.roll : 0u);
  }
  g.set_word(battle, 0);
}

}  // namespace
