// The tracking camera against a double-precision model, with writer-made fighters in the
// object slot table: the row requests, the pair and group trackers (sides, flips, distances,
// rises, the zoom step), the clash zoom's draws, the fixed views, the pad orbit, the
// battle-start placement, the turntable and the bone frames; and the queries they ask.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "camera_layout.h"
#include "camera_stage.h"

namespace {

using namespace instance_test;
using namespace camera_layout;
using namespace camera_stage;

// This is the same address as kKeys, which no test here uses; it lies beyond the camera's 1384
// bytes.
constexpr u32 kTrackOut = InstanceGuest::kData + 0x2000;
constexpr u32 kSkipYawCheck = 0x200000, kClashZoom = 0x4000000;
// An offset within the view, so it is added to kCam + kView.
constexpr u32 kViewNear = 12;

struct D3 {
  double x, y, z;
};
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double d3_dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back unchanged instead of being divided by zero.
D3 normalize(D3 a) {
  const double l = std::sqrt(d3_dot(a, a));
  return l > 0 ? a * (1.0 / l) : a;
}
// The cross product of up (0, 1, 0) with v: (-1, 0, 0) gives (0, 0, 1). The result is level, and
// shorter than v when v rises, so callers normalize it where the length matters.
D3 up_cross(D3 v) { return {v.z, 0, -v.x}; }
D3 d3(Vec3 v) { return {v[0], v[1], v[2]}; }

// One tracking row as doubles.
struct Row {
  // As the models use them: 0 and 1 bound the distances over which the scale falls, 2 is its least
  // value and 3 its value at the near end; 4 is the focus height and 5 the group's eye rise; 6
  // multiplies the distance when the height is above 7 and the spread below 8; 9 is added to the
  // height; past distance 10 the eye and target rise by 11 and 12 per unit. The models do not read
  // 13.
  double c[14];
};

// The pair tracker's result.
struct Placed {
  // The side is kept without the flip; the flip is applied to it when the eye is placed.
  D3 eye, target, side;
  bool flipped;
};

// Steps 3-7 of the pair tracker over two focus points (yaw check off).
Placed model_pair(D3 a, D3 b, D3 previous_side, bool flipped, int zoom, const Row& r) {
  a.y = std::max(a.y, 0.0);
  b.y = std::max(b.y, 0.0);
  Placed out{{}, (a + b) * 0.5, previous_side, flipped};
  // The height counts through the higher of the two points, while d is their distance on the
  // ground plane.
  const double h = std::max(a.y, b.y), k = 2.1 * h, d = std::hypot(a.x - b.x, a.z - b.z);
  // Closer than 0.51 the line between the points gives no steady direction, so the previous side
  // and flip stay.
  if (d >= 0.51) {
    const D3 s = normalize(up_cross(normalize(a - b)));
    // A dot product below 0.2 means that the side turned by more than about 78 degrees. The flip
    // then toggles, which keeps the eye from jumping across the line. Fighters at z -2 and 2 give
    // the side (-1, 0, 0) against (0, 0, 1): the dot is 0, the flip is set and the eye goes to +x.
    if (d3_dot(s, previous_side) < 0.2) out.flipped = !out.flipped;
    out.side = s;
  }
  const D3 side = out.flipped ? out.side * -1.0 : out.side;
  // The largest need wins: the near distance plus 2 for each zoom step, the spread, and 2.1 times
  // the height with and without the row's addition. Zoom step 3 thus asks for 6 more than step 0,
  // which shows only where nothing else is larger.
  double distance = std::max({r.c[0] + 2.0 * zoom, d, k, k + r.c[9]});
  if (h > r.c[7] && d < r.c[8]) distance *= r.c[6];
  // A line that is c[3] at distance c[0] and zero at c[1], never below c[2]; so the eye still
  // backs away when the fighters are very far apart.
  const double scale = std::max(r.c[2], (r.c[1] - distance) * r.c[3] / (r.c[1] - r.c[0]));
  out.eye = out.target + side * (distance * scale);
  out.eye.y += 1.5;
  // Both rises grow from zero at the threshold, so the view does not jump as the distance crosses
  // it.
  if (distance > r.c[10]) {
    out.eye.y += (distance - r.c[10]) * r.c[11];
    out.target.y += (distance - r.c[10]) * r.c[12];
  }
  return out;
}

// Keeps one guest, one stage and one camera for a test. Tests with loops call SetUp again to get a
// newly created camera for a case, and clear the stage apart from it, since SetUp does not touch
// the fighters.
class CameraTrackTest : public testing::Test {
 public:
  void SetUp() override {
    globals = g.call(symbols::sym_instance_camera_globals, {});
    // The record starts as zeros here, so creation sees no flags and also initialises the view.
    for (u32 i = 0; i < 1384; i += 4) g.set_word(kCam + i, 0);
    g.call(symbols::sym_CamCreate, {kCam});
    set_mode(4);  // the factors at 1
    g.set_word(globals + kTrackRow, 0);
    g.set_word(globals + kZoomStep, 0);
  }
  Row row(u32 n) {
    Row r;
    // A row is 14 floats, 56 bytes, read from the guest's own table. The model therefore takes its
    // numbers from the game and checks the arithmetic, not a copy of the values.
    const auto f = g.floats(symbols::sym_CamTrackTable + 56 * n, 14);
    for (int i = 0; i < 14; ++i) r.c[i] = f[i];
    return r;
  }
  D3 vec(u32 at) { return d3(Vec3{g.real(at), g.real(at + 4), g.real(at + 8)}); }
  void expect_near(D3 got, D3 want, const char* what, double tolerance = 1e-4) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
  }
  void set_mode(u32 mode) { g.call(symbols::sym_CamSetMode, {kCam, mode, 0}); }
  // The generator's state, read and written directly so that a test can count draws by how far it
  // moved.
  u32 seed() { return g.word(symbols::sym_GameMath + 16); }
  void set_seed(u32 value) { g.set_word(symbols::sym_GameMath + 16, value); }
  // The focus point of the pair tracker for a fighter standing on ground 0 with its root node
  // 0.9 above its position: raised to the row's focus height.
  D3 pair_focus(Vec3 position) { return {position[0], std::max(position[1] + 0.9, row(0).c[4]), position[2]}; }

  // Must be declared before the stage, which is built from it and calls the guest in its
  // constructor.
  InstanceGuest g;
  CameraStage stage{g};
  u32 globals = 0;
};

TEST_F(CameraTrackTest, RequestsChooseTheRowByTheLargerSideTheStageAndTheCharacters) {
  // The two sides are requested one after the other, side 0 first, and the row is read after both.
  struct Case {
    const char* what;
    u32 battle_flags, stage;
    i32 character;  // of the fighter in slot 0; 0 none
    u32 status;     // its +532
    i32 side0, side1;
    u32 row;
  };
  // Request 6 is the one that depends on the stage: 15 gives row 8, 10 gives 9, 27 gives 7 and
  // stage 3 keeps 6. With four players even requests 5 and 6 end in row 1. The characters count in
  // the cases where both sides ask for 0.
  const Case cases[] = {
      {"a script request", 0, 0, 0, 0, 5, 0, 5},
      {"the larger side wins", 0, 0, 0, 0, 3, 5, 5},
      {"request 6 on stage 15", 0, 15, 0, 0, 6, 0, 8},
      {"request 6 on stage 10", 0, 10, 0, 0, 0, 6, 9},
      {"request 6 on stage 27", 0, 27, 0, 0, 6, 0, 7},
      {"request 6 elsewhere", 0, 3, 0, 0, 6, 0, 6},
      {"four players: row 1", kFourPlayers, 0, 0, 0, 5, 6, 1},
      {"no request: character 81", 0, 0, 81, 0, 0, 0, 4},
      {"no request: character 82", 0, 0, 82, 0, 0, 0, 3},
      {"no request: character 74", 0, 0, 74, 0, 0, 0, 2},
      {"no request: a knocked-out character 81 counts not", 0, 0, 81, 0x1000, 0, 0, 0},
      {"no request, nobody", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage.clear();
    stage.set_battle(kBattleFlags, c.battle_flags);
    stage.set_battle(kStage, c.stage);
    if (c.character != 0) {
      const u32 f = stage.fighter(0, 0, c.character, {0, 0, 0});
      g.set_word(f + kStatus532, c.status);
    }
    // The two words are emptied so that a larger request from the case before cannot win this one.
    g.put_words(globals + 40, {0, 0});
    g.call(symbols::sym_CamRequestMode, {0, static_cast<u32>(c.side0)});
    g.call(symbols::sym_CamRequestMode, {1, static_cast<u32>(c.side1)});
    EXPECT_EQ(g.word(globals + kTrackRow), c.row);
  }
  u32 unused;
  // Requests and rows share the range 0 to 14, so 15 is the first value past it.
  EXPECT_FALSE(g.try_call(symbols::sym_CamRequestMode, {0, 15}, unused)) << "request 15 stops the module";
  EXPECT_FALSE(g.try_call(symbols::sym_CamRequestMode, {2, 0}, unused)) << "side 2 stops the module";
  // A row or a zoom step outside its range stops the pair tracker.
  stage.clear();
  // A complete pair stands ready for the refusals that follow; the last call, with zoom step 4,
  // succeeds on the same pair, so it is the row or the step that stopped the others.
  const u32 a = stage.fighter(0, 0, 1, {-1, 0, 0}), b = stage.fighter(1, 1, 2, {1, 0, 0});
  g.set_word(a + kOpponent, b);
  g.set_word(globals + kTrackRow, 15);
  EXPECT_FALSE(g.try_call(symbols::sym_CamTrackPair, {kCam}, unused)) << "row 15";
  g.set_word(globals + kTrackRow, 0);
  g.set_word(globals + kZoomStep, 5);
  EXPECT_FALSE(g.try_call(symbols::sym_CamTrackPair, {kCam}, unused)) << "zoom step 5";
  g.set_word(globals + kZoomStep, 4);
  EXPECT_TRUE(g.try_call(symbols::sym_CamTrackPair, {kCam}, unused)) << "zoom step 4";
}

TEST_F(CameraTrackTest, ThePairTrackerStandsOffBetweenTwoFightersLikeTheModel) {
  struct Case {
    const char* what;
    Vec3 a, b;
    int zoom;
    Vec3 previous_side;
    bool flipped;
  };
  // The spread is 3 in the first case and hypot(12, 2), about 12.17, in the third. In the fourth
  // the high fighter's focus is at least 3.4, so 2.1 times it, at least 7.14, outweighs a spread
  // of 1. In the last the spread is about 0.22, below 0.51, so the oblique side and the flip must
  // come through unchanged.
  const Case cases[] = {
      {"apart along x", {-1.5f, 0, 0}, {1.5f, 0, 0}, 0, {0, 0, 1}, false},
      {"apart along z, the side turns", {0, 0, -2}, {0, 0, 2}, 0, {0, 0, 1}, false},
      {"far apart: the eye and target rise", {-6, 0, 1}, {6, 0, -1}, 0, {0, 0, 1}, false},
      {"one high and close: the factor", {-0.5f, 2.5f, 0}, {0.5f, 0, 0}, 0, {0, 0, 1}, false},
      {"the zoom step", {-1, 0, 0}, {1, 0, 0}, 3, {0, 0, 1}, false},
      {"the side disagrees: the flip toggles", {-1.5f, 0, 0}, {1.5f, 0, 0}, 0, {0, 0, -1}, false},
      {"close together: the side stays", {0.1f, 0, 0.1f}, {-0.1f, 0, 0.2f}, 0, {0.6f, 0, 0.8f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage.clear();
    const u32 a = stage.fighter(0, 0, 1, c.a), b = stage.fighter(1, 1, 2, c.b);
    g.set_word(a + kOpponent, b);
    g.set_word(globals + kZoomStep, static_cast<u32>(c.zoom));
    g.put_floats(kCam + kSide, {c.previous_side[0], c.previous_side[1], c.previous_side[2]});
    // The model has no yaw check, so the tracker must skip its own for this step. The flag is
    // spent by the step and has to be set again for each case.
    g.set_word(kCam + kFlags, kSkipYawCheck | (c.flipped ? kFlipped : 0));
    g.call(symbols::sym_CamTrackPair, {kCam});
    const Placed want = model_pair(pair_focus(c.a), pair_focus(c.b), d3(c.previous_side), c.flipped, c.zoom, row(0));
    expect_near(vec(kCam + kEye), want.eye, "eye");
    expect_near(vec(kCam + kTarget), want.target, "target");
    expect_near(vec(kCam + kSide), want.side, "side");
    EXPECT_EQ((g.word(kCam + kFlags) & kFlipped) != 0, want.flipped);
    EXPECT_EQ(g.word(kCam + kFlags) & kSkipYawCheck, 0u) << "the skip lasts one step";
    // The angle is cut to whole units before the base is added: 182.04444 * 13 is about 2366.58,
    // so 2366 + 17476 = 19842.
    EXPECT_EQ(g.word(kCam + kFov), static_cast<u32>(static_cast<i32>(182.04444f * 13.0f) + 17476));
  }
}

TEST_F(CameraTrackTest, ThePairTrackerKeepsTheFrameForOneSpotAndFlipsWhenTheViewLooksAway) {
  // Both fighters stand on the same spot, so there is no line to look across.
  const u32 a = stage.fighter(0, 0, 1, {1, 0, 1}), b = stage.fighter(1, 1, 2, {1, 0, 1});
  g.set_word(a + kOpponent, b);
  g.put_floats(kCam + kEye, {3, 2, 1});
  g.set_word(kCam + kFlags, kSkipYawCheck);
  g.call(symbols::sym_CamTrackPair, {kCam});
  EXPECT_EQ(g.floats(kCam + kEye, 3), (std::vector<float>{3, 2, 1})) << "the points coincide: nothing moves";
  // The skip flag is still there: a step that gives up early does not spend it.
  EXPECT_EQ(g.word(kCam + kFlags), kSkipYawCheck);

  // The fighters along x put the side on +z; a view looking toward +z (from the side's far
  // end) is more than 90 degrees off, so the side flips once.
  stage.fighter(0, 0, 1, {-1.5f, 0, 0});
  // Building a slot again zeroes its object and model and places it anew, so nothing of the shared
  // spot remains.
  stage.fighter(1, 1, 2, {1.5f, 0, 0});
  g.put_floats(kCam + kSide, {0, 0, 1});
  g.set_word(kCam + kFlags, 0);
  g.put_floats(kCam + kView + kRequestedEye, {0, 1, -5});
  g.put_floats(kCam + kView + kRequestedTarget, {0, 1, 0});
  g.call(symbols::sym_CamTrackPair, {kCam});
  // The model is given the flip as already set. Its side agrees with the previous one, so it does
  // not toggle again and shows the state after the tracker's single flip.
  Placed want = model_pair(pair_focus({-1.5f, 0, 0}), pair_focus({1.5f, 0, 0}), {0, 0, 1}, true, 0, row(0));
  EXPECT_NE(g.word(kCam + kFlags) & kFlipped, 0u);
  expect_near(vec(kCam + kEye), want.eye, "the flipped eye");
  // Looking from the side's end toward the fighters agrees: no flip.
  g.set_word(kCam + kFlags, 0);
  // The requested target stays at (0, 1, 0), so moving the eye alone to z 5 turns the view toward
  // -z. The stored side is still +z from the step before.
  g.put_floats(kCam + kView + kRequestedEye, {0, 1, 5});
  g.call(symbols::sym_CamTrackPair, {kCam});
  EXPECT_EQ(g.word(kCam + kFlags) & kFlipped, 0u);
}

TEST_F(CameraTrackTest, AClashZoomsWithThreeDrawsOutsideNetworkPlayAndNoneInIt) {
  constexpr u32 kClashA = 0x1000000, kClashB = 0x2000000, kEyeFactor = 1376, kSeed = 0x1234567u;
  struct Case {
    const char* what;
    u32 game_mode, airborne;
  };
  const Case cases[] = {{"local play", 0, 0}, {"local play, airborne", 0, 0x4}, {"network play", 7, 0}};
  // Several seeds vary the bits that pick the factor, the tilt's size and its sign.
  for (u32 start : {kSeed, 0x89ABCDEFu, 7u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", seed " << start);
      // Gives each case a new camera, with no zoom running and the factors back at 1.
      SetUp();
      stage.clear();
      stage.set_battle(kGameMode, c.game_mode);
      const u32 a = stage.fighter(0, 0, 1, {-1, 0, 0}), b = stage.fighter(1, 1, 2, {1, 0, 0});
      g.set_word(a + kStatus532, kClashA);
      g.set_word(b + kStatus532, kClashB);
      g.set_word(b + kStatus540, c.airborne);
      g.set_word(kCam + kFlags, kSkipYawCheck);
      set_seed(start);
      EXPECT_EQ(g.call(symbols::sym_CamClashCheck, {kCam, a, b}), 1u);
      // The host's draws of the game's generator from the same seed.
      u32 s = start, draws[3];
      for (u32& d : draws) {
        // The multiplication wraps at 32 bits, as the guest's does, and a draw is the upper half
        // of the new state. Seed 7 gives 61, 50190 and 47983.
        s = s * 214013u + 2531011u;
        d = (s >> 16) & 0xFFFF;
      }
      const bool local = c.game_mode != 7;
      EXPECT_EQ(seed(), local ? s : start) << "three draws, or none in network play";
      // On the ground the factor is 2, airborne 1.25, and the first draw's bit 0x100 puts it back
      // to 1. The tilt starts at 5461 units, about 30 degrees; the second draw may double it and
      // the third negate it. With seed 7 only the third draw has the bit, so a local clash on the
      // ground gets factor 2 and tilt -5461.
      float factor = c.airborne != 0 ? 1.25f : 2.0f;
      i32 tilt = 5461;
      if (local && (draws[0] & 0x100) != 0) factor = 1.0f;
      if (local && (draws[1] & 0x100) != 0) tilt *= 2;
      if (local && (draws[2] & 0x100) != 0) tilt = -tilt;
      EXPECT_EQ(g.real(kCam + kEyeFactor), factor);
      EXPECT_EQ(static_cast<i32>(g.word(kCam + kTilt)), tilt);
      // The zoom also asks for one snap, so both bits must be there after the start.
      EXPECT_EQ(g.word(kCam + kFlags) & (kClashZoom | kSnapOnce), kClashZoom | kSnapOnce);
      // A running zoom draws nothing more; its end restores the factor and the tilt.
      const u32 after = seed();
      g.call(symbols::sym_CamClashCheck, {kCam, a, b});
      EXPECT_EQ(seed(), after);
      // Taking the clash bit from one fighter is enough to end the zoom, though the other still
      // carries its own.
      g.set_word(a + kStatus532, 0);
      g.call(symbols::sym_CamClashCheck, {kCam, a, b});
      EXPECT_EQ(g.real(kCam + kEyeFactor), 1.0f);
      EXPECT_EQ(g.word(kCam + kTilt), 0u);
      EXPECT_EQ(g.word(kCam + kFlags) & kClashZoom, 0u);
    }
  }
  // A fighter that may not clash (+532 0x1000000 with +564 0x4000000) excludes the check.
  const u32 a = stage.object(0), b = stage.object(1);
  g.set_word(a + kStatus532, kClashA);
  g.set_word(a + kStatus564, 0x4000000);
  EXPECT_EQ(g.call(symbols::sym_CamClashCheck, {kCam, a, b}), 0u);
  EXPECT_EQ(g.call(symbols::sym_CamClashCheck, {kCam, a, 0}), 0u);
}

// The expected view is worked out in place, because the group tracker uses the height without the
// factor 2.1 and raises the eye by the row's c[5] where the pair tracker adds 1.5.
TEST_F(CameraTrackTest, TheGroupTrackerFramesEveryFighterWithTheEyeFactorAndHeight) {
  // Two fighters apart along x, standing on the ground: the group's points are their positions.
  const u32 a = stage.fighter(0, 0, 1, {-2, 0, 0}), b = stage.fighter(1, 1, 2, {2, 0, 0});
  g.set_word(a + kOpponent, b);
  // Floors above the nodes: neither fighter counts as raised.
  g.set_real(a + kFloor, 5.0f);
  g.set_real(b + kFloor, 5.0f);
  g.set_word(kCam + kFlags, kSkipYawCheck);
  g.call(symbols::sym_CamTrackGroup, {kCam});
  const Row r = row(0);
  const D3 pa = {-2, r.c[4], 0}, pb = {2, r.c[4], 0};
  const D3 target = (pa + pb) * 0.5;
  const double h = r.c[4], d = 4.0;
  // With both points at the focus height and 4 apart, the largest of the near distance, 4 and the
  // raised height is taken.
  double distance = std::max({r.c[0], d, h + r.c[9]});
  if (h > r.c[7] && d < r.c[8]) distance *= r.c[6];
  const double scale = std::max(r.c[2], (r.c[1] - distance) * r.c[3] / (r.c[1] - r.c[0]));
  D3 eye = target + D3{0, 0, 1} * (distance * scale);
  D3 want_target = target;
  if (distance > r.c[10]) {
    eye.y += (distance - r.c[10]) * r.c[11];
    want_target.y += (distance - r.c[10]) * r.c[12];
  }
  eye.y = eye.y + r.c[5];
  expect_near(vec(kCam + kEye), eye, "eye");
  expect_near(vec(kCam + kTarget), want_target, "target");
  expect_near(vec(kCam + kSide), {0, 0, 1}, "side");
  EXPECT_EQ(g.word(kCam + kFov), static_cast<u32>(static_cast<i32>(182.04444f * 13.0f) + 17476));
}

TEST_F(CameraTrackTest, TheFixedViewsAndThePadOrbitPlaceTheEyeByTheirFighter) {
  // Player 0 stands at z -9.5 on purpose: 0.8 less is -10.3, past the limit, so mode 6 must stop
  // at -9.7. Player 1's z of 3 becomes 4.4 in mode 9.
  const Vec3 p0 = {1, 0, -9.5f}, p1 = {-2, 0, 3};
  stage.fighter(0, 0, 1, p0);
  stage.fighter(1, 1, 2, p1);
  const D3 f0 = pair_focus(p0), f1 = pair_focus(p1);
  struct Case {
    u32 mode;
    D3 eye, target;
  };
  const Case cases[] = {
      {6, {7.4, 1.27, std::max(f0.z - 0.8, -9.7)}, {0, 1.27, std::max(f0.z - 0.8, -9.7)}},
      {9, {7, 1.07, f1.z + 1.4}, {1.8, 1.34, f1.z + 1.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    set_mode(c.mode);
    // The first update after a mode switch does the mode's entry as well as its step, so one call
    // is enough to place the view.
    g.call(symbols::sym_CamUpdate, {kCam});
    expect_near(vec(kCam + kEye), c.eye, "eye");
    expect_near(vec(kCam + kTarget), c.target, "target");
  }
  // Mode 7 aims at player 1 and leaves the eye where it is without a move.
  set_mode(7);
  // Written after the mode switch, so that the update finds this eye and must leave it alone.
  g.put_floats(kCam + kEye, {4, 5, 6});
  g.call(symbols::sym_CamUpdate, {kCam});
  expect_near(vec(kCam + kTarget), f1, "mode 7 target");
  expect_near(vec(kCam + kEye), {4, 5, 6}, "mode 7 eye");
  // With an eye move the eye eases along it in world space.
  g.set_word(kCam + kEyeMove, 1);
  g.put_floats(kCam + kEyeMove + 4, {0, 1, 2});
  g.put_floats(kCam + kEyeMove + 28, {4, 1, -2});
  // The words from +52 are the frame counter, the length and a zero. A length of 2 takes three
  // updates, counters 0, 1 and 2, so the eye stands at (0, 1, 2), (2, 1, 0) and (4, 1, -2), and
  // the move is no longer active after the third.
  g.put_words(kCam + kEyeMove + 52, {0, 2, 0});
  for (int frame = 0; frame < 3; ++frame) {
    g.call(symbols::sym_CamUpdate, {kCam});
    expect_near(vec(kCam + kEye), D3{0, 1, 2} + D3{4, 0, -4} * (frame / 2.0), "mode 7 eye move");
    expect_near(vec(kCam + kTarget), f1, "mode 7 target");
  }
  EXPECT_EQ(g.word(kCam + kEyeMove) & 0xFF, 0u);
  // Without player 1 the modes that need it keep the camera.
  g.put_words(stage.slot_table() + 8, {0, 0});
  set_mode(9);
  g.put_floats(kCam + kEye, {1, 2, 3});
  g.call(symbols::sym_CamUpdate, {kCam});
  expect_near(vec(kCam + kEye), {1, 2, 3}, "mode 9 without its fighter");
}

TEST_F(CameraTrackTest, ThePadOrbitTurnsAndRaisesByThePadAndFollowsTheLift) {
  constexpr u32 kOrbitLow = 1340, kOrbitBlend = 1352, kOrbitAngle = 1348, kOrbitLift = 1360;
  constexpr u32 kPadButtons = 0x10;
  const u32 f = stage.fighter(0, 0, 1, {1, 0, 2});
  stage.set_node(0, 3, {1, 1.2f, 2});
  // The orbit's upper height is the mean of nodes 5 and 7, (1.6 + 1.8) / 2 = 1.7, and its lower
  // height is node 3's 1.2.
  stage.set_node(0, 5, {1, 1.6f, 2});
  stage.set_node(0, 7, {1, 1.8f, 2});
  g.set_real(f + kVerticalOffset, 0.4f);
  const u32 pads = symbols::sym_GamePads;
  set_mode(10);
  g.set_word(pads + kPadButtons, 0);
  g.call(symbols::sym_CamUpdate, {kCam});
  EXPECT_FLOAT_EQ(g.real(kCam + kOrbitLow), 1.2f);
  EXPECT_FLOAT_EQ(g.real(kCam + kOrbitLow + 4), 1.7f);
  double angle = 0, blend = 0.5, lift = 0;
  // The lambda carries the lift from call to call, so it must be called exactly once for each
  // update. The lift closes 5 percent of the gap to the fighter's offset 0.4 each time: 0, then
  // 0.02, then 0.039.
  auto expect_orbit = [&](const char* what) {
    SCOPED_TRACE(what);
    lift -= 0.05 * (lift - 0.4);
    // The blend runs from low and far to high and near. At 0.5 the target is at 1.45 and the eye 3
    // away; before the lift the eye's height is 0.2 + 1.45 + 0.4 = 2.05.
    const double ty = 1.2 + (1.7 - 1.2) * blend, c = 4 + (2 - 4) * blend;
    // The angle is cut to whole units before the sine, as in the guest: 356 degrees is 64807
    // units.
    const double radians = static_cast<i32>(angle * kUnitsPerDegree) * 2 * M_PI / 65536.0;
    expect_near(vec(kCam + kTarget), {1, ty + lift, 2}, "target", 2e-4);
    expect_near(vec(kCam + kEye), {1 + c * std::sin(radians), 0.2 + ty + 0.8 * (1 - blend) + lift, 2 + c * std::cos(radians)},
                "eye", 1e-2);
    EXPECT_NEAR(g.real(kCam + kOrbitLift), lift, 1e-5);
  };
  expect_orbit("still");
  // Both bits for left and both for down are held at once, yet the angle moves by 4 and the blend
  // by 0.02 a single time. From 0 the angle wraps to 356.
  g.set_word(pads + kPadButtons, 0x40080 | 0x20040);
  g.call(symbols::sym_CamUpdate, {kCam});
  angle = 356;
  blend = 0.48;
  expect_orbit("turned left past 0 and lowered");
  EXPECT_FLOAT_EQ(g.real(kCam + kOrbitAngle), 356.0f);
  EXPECT_FLOAT_EQ(g.real(kCam + kOrbitBlend), 0.48f);
  g.set_word(pads + kPadButtons, 0);
}

TEST_F(CameraTrackTest, ThePadOrbitsButtonsTurnWrapRaiseAndLowerWithinTheirRanges) {
  constexpr u32 kOrbitAngle = 1348, kOrbitBlend = 1352, kPadButtons = 0x10;
  stage.fighter(0, 0, 1, {0, 0, 0});
  struct Case {
    u32 buttons;
    float angle, blend, want_angle, want_blend;
  };
  // Each direction has two bits, either of which is enough: 0x80 or 0x40000 turns by -4, 0x20 or
  // 0x80000 by +4, 0x10 or 0x10000 raises and 0x40 or 0x20000 lowers by 0.02. The angle wraps, 358
  // + 4 becoming 2, while the blend stops at 0 and 1. In the last case opposite buttons cancel.
  const Case cases[] = {
      {0x80, 2, 0.5f, 358, 0.5f},       {0x40000, 10, 0.5f, 6, 0.5f},  {0x20, 358, 0.5f, 2, 0.5f},
      {0x80000, 0, 0.5f, 4, 0.5f},      {0x10, 90, 0.99f, 90, 1.0f},   {0x10000, 90, 0.5f, 90, 0.52f},
      {0x40, 90, 0.01f, 90, 0.0f},      {0x20000, 90, 0.5f, 90, 0.48f}, {0xF00F0, 90, 0.5f, 90, 0.5f},
  };
  const u32 pads = symbols::sym_GamePads;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "buttons 0x" << c.buttons);
    set_mode(10);
    g.set_word(pads + kPadButtons, 0);
    // The entry has to be over before the case writes its angle and blend, since entering the mode
    // sets up the orbit itself.
    g.call(symbols::sym_CamUpdate, {kCam});  // the entry
    g.set_real(kCam + kOrbitAngle, c.angle);
    g.set_real(kCam + kOrbitBlend, c.blend);
    g.set_word(pads + kPadButtons, c.buttons);
    g.call(symbols::sym_CamUpdate, {kCam});
    EXPECT_NEAR(g.real(kCam + kOrbitAngle), c.want_angle, 1e-4);
    EXPECT_NEAR(g.real(kCam + kOrbitBlend), c.want_blend, 1e-6);
  }
  g.set_word(pads + kPadButtons, 0);
}

TEST_F(CameraTrackTest, TheBattleStartStandsAcrossTheFightersAndSnaps) {
  const u32 a = stage.fighter(0, 0, 1, {-1, 0, 1}), b = stage.fighter(1, 1, 2, {3, 0, 1});
  g.set_word(a + kOpponent, b);
  set_mode(3);
  g.call(symbols::sym_CamUpdate, {kCam});
  const D3 mid = {1, 0, 1};
  // From b at x 3 to a at x -1 the direction is (-1, 0, 0), so the side is +z and the eye stands
  // at (1, 0, 6.5).
  const D3 side = up_cross(normalize(D3{-4, 0, 0}));
  EXPECT_EQ(g.word(kCam + kEntryCount), 1u);
  EXPECT_FLOAT_EQ(g.real(kCam + kView + kViewNear), 0.3f);
  // The entry placed the camera and applied it at once; the mode's step then tracks.
  const auto requested = g.floats(kCam + kView + kRequestedEye, 3);
  expect_near(d3({requested[0], requested[1], requested[2]}), mid + side * 5.5, "the applied eye");
  const auto aimed = g.floats(kCam + kView + kRequestedTarget, 3);
  expect_near(d3({aimed[0], aimed[1], aimed[2]}), {1, row(0).c[4], 1}, "the applied target");
}

TEST_F(CameraTrackTest, TheTurntableCirclesByTheRollMoveThenStays) {
  constexpr u32 kDistanceFactor = 1372;
  set_mode(12);
  // The eye move's start and end are the turntable's target and eye points.
  g.put_floats(kCam + kEyeMove + 4, {0, 1, 0});
  g.put_floats(kCam + kEyeMove + 28, {0, 0.5f, 4});
  g.put_floats(kCam + kRollMove + 4, {0, 90});
  g.put_words(kCam + kRollMove + 12, {0, 2, 0});
  g.call(symbols::sym_CamUpdate, {kCam});  // entry: no characters, factor 1, heights 0
  EXPECT_EQ(g.real(kCam + kDistanceFactor), 1.0f);
  EXPECT_NE(g.word(kCam + kRollMove) & 0xFF, 0u);
  // The eye circles the target at radius 4 and keeps its height of 0.5, a quarter turn each frame:
  // +z, then +x, then -z.
  const D3 want_eye[] = {{0, 0.5, 4}, {4, 0.5, 0}, {0, 0.5, -4}};
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    // The update that entered the mode already drew frame 0, so the loop calls the guest from
    // frame 1 on.
    if (frame > 0) g.call(symbols::sym_CamUpdate, {kCam});
    expect_near(vec(kCam + kEye), want_eye[frame], "eye", 1e-3);
    expect_near(vec(kCam + kTarget), {0, 1, 0}, "target");
  }
  g.call(symbols::sym_CamUpdate, {kCam});
  EXPECT_EQ(g.word(kCam + kRollMove) & 0xFF, 0u) << "past its frames the turn ends";
  expect_near(vec(kCam + kEye), want_eye[2], "the camera stays", 1e-3);
}

TEST_F(CameraTrackTest, TheTurntableEntrySetsItsFactorsByTheCharactersShown) {
  // The list lies right behind the twelve model blocks, so building fighters cannot overwrite it.
  constexpr u32 kHeads = symbols::sym_GameTeamHeads, kList = InstanceGuest::kData + 0x6F000;
  constexpr u32 kDistanceFactor = 1372, kEyeFactor = 1376, kLift = 1380, kDisplayModes = 20 * 4;
  struct Case {
    const char* what;
    i32 character;
    u32 round_flags;
    float distance, eye, lift;
  };
  // Character 79 uses 2.75 for all three values, but when round flag 0x4 is set the eye factor and
  // lift fall to 1 while the distance factor stays. The last case gives the values without a
  // featured character: 1, 0 and 0.
  const Case cases[] = {{"character 77", 77, 0, 1.75f, 1, 2},
                        {"character 79", 79, 0, 2.75f, 2.75f, 2.75f},
                        {"character 79 alone in team selection", 79, 0x4, 2.75f, 1, 1},
                        {"nobody particular", 5, 0, 1, 0, 0}};
  const u32 state = g.call(symbols::sym_instance_game_state, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage.clear();
    stage.set_battle(kRoundFlags, c.round_flags);
    const u32 f = stage.fighter(0, 0, c.character, {0, 0, 0});
    g.set_word(state + kDisplayModes, 1);  // slot 0 shown
    // A team list of one: the head's link at +12 leads to the node 32 bytes on, whose first word
    // is the fighter and whose last points back to the head.
    g.put_words(kList, {0, 0, 0, kList + 32, 0});
    g.put_words(kList + 32, {f, 0, 0, 0, kList});
    g.set_word(kHeads, kList);
    set_mode(12);
    g.call(symbols::sym_CamUpdate, {kCam});
    // The head is emptied as soon as the update is done, so the next case does not start on this
    // list.
    g.set_word(kHeads, 0);
    EXPECT_EQ(g.real(kCam + kDistanceFactor), c.distance);
    EXPECT_EQ(g.real(kCam + kEyeFactor), c.eye);
    EXPECT_EQ(g.real(kCam + kLift), c.lift);
  }
}

TEST_F(CameraTrackTest, BoneFramesStandBetweenTwoBonesOrOnOneOrOnTheArenaFloor) {
  const u32 a = stage.fighter(0, 0, 1, {0, 0, 0}), b = stage.fighter(1, 1, 2, {0, 0, 0});
  g.set_word(a + kOpponent, b);
  stage.set_node(0, 4, {-1, 1, 0});
  stage.set_node(1, 6, {1, 2, 2});
  // The bone numbers are signed, and -1 and -100 have meanings of their own, so they are cast to
  // words without being clamped.
  auto frame = [&](i32 bone_a, i32 bone_b, u32 upright) {
    g.call(symbols::sym_CamMatrixFromBones,
           {kTrackOut, a, static_cast<u32>(bone_a), static_cast<u32>(bone_b), upright});
    return g.floats(kTrackOut, 16);
  };
  // Matrix rows are four floats apart; the fourth of each row is not compared here.
  auto expect_row = [&](const std::vector<float>& m, int r, D3 want, const char* what) {
    expect_near(d3({m[4 * r], m[4 * r + 1], m[4 * r + 2]}), want, what);
  };
  // Both bones: the midpoint, z across the line between them, y up.
  std::vector<float> m = frame(4, 6, 1);
  // From (-1, 1, 0) to (1, 2, 2) the line is (2, 1, 2), of length 3. Its rise is dropped for the z
  // axis, about (-0.71, 0, 0.71), which makes x about (0.71, 0, 0.71) and keeps the frame upright.
  // The midpoint is (0, 1.5, 1).
  const D3 dir = normalize(D3{2, 1, 2});
  const D3 z = normalize(D3{-dir.z, 0, dir.x});
  const D3 x = normalize(up_cross(z));
  expect_row(m, 0, x, "x axis");
  expect_row(m, 1, {0, 1, 0}, "y axis");
  expect_row(m, 2, z, "z axis");
  expect_row(m, 3, {0, 1.5, 1}, "position");
  // One bone (B missing): that bone's position; upright axes from its rows 2 and 1, x
  // negated for an owner facing left.
  stage.set_node_matrix(0, 4, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, -1, 1, 0, 1});
  g.set_word(stage.side_record(0), 0x4);
  m = frame(4, -1, 1);
  expect_row(m, 3, {-1, 1, 0}, "one bone's position");
  expect_row(m, 0, {-1, 0, 0}, "x from row 2, negated");
  expect_row(m, 1, {0, 1, 0}, "upright");
  // -100 puts the frame's position on the arena floor; neither bone gives the floor frame.
  m = frame(-100, 6, 1);
  expect_row(m, 3, {0, 0, 0}, "-100: the arena's floor");
  m = frame(-1, -1, 1);
  EXPECT_EQ(m, (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(CameraTrackTest, FocusPointsTakeTheBodyNodeTheHeightAndTheTargetsPull) {
  // Both lie within the seven words that clear() empties, so one case's event does not reach the
  // next.
  constexpr u32 kEventKind = 0, kEventStep = 24;
  const double height = row(0).c[4];
  const Vec3 at = {1, 0, -2}, opponent = {4, 0, 2};
  // Each case changes one fighter through its function, then asks either the pair's or the group's
  // query for the point. A null function leaves the fighter as built.
  struct Case {
    const char* what;
    bool group;
    std::function<void(CameraTrackTest&, u32 f, u32 target)> set;
    D3 want;  // (0, focus height, 0) with no point
    u32 found = 1;
  };
  // The fighter stands at (1, 0, -2): its root node 0.9 up, its chest (node 3) 1.3 up, the
  // other nodes 1 up; its target at (4, 0, 2), 5 away.
  const D3 root = {1, height, -2}, chest = {1, 1.3, -2}, q = {4, height, 2};
  // Tied to its target, the point lies 8 from it at (4 - 4.8, 2 - 6.4), so x -0.8 and z -4.4. With
  // both tied it is the middle (2.5, 0) moved by 4, so x 0.1 and z -3.2. Character 79's point
  // moves from z -2 to 3, except in mode 13. In the group the fighter's floor is 0 unless a case
  // raises it, so all its body nodes count as raised; lowering node 21 to 0.25 is enough to undo
  // that.
  const Case cases[] = {
      {"the root raised to the focus height", false, nullptr, root},
      {"a stance bit: the chest", false, [](auto& t, u32 f, u32) { t.g.set_word(f + kStatus532, 0x8); }, chest},
      {"airborne: the chest", false, [](auto& t, u32 f, u32) { t.g.set_word(f + kStatus540, 0x4); }, chest},
      {"character 79 stands back", false, [](auto& t, u32 f, u32) { t.g.set_word(f + kCharacter, 79); },
       {1, 1.9, 3}},
      {"character 79 in team tracking stays", false,
       [](auto& t, u32 f, u32) {
         t.g.set_word(f + kCharacter, 79);
         t.g.set_word(kCam + kMode, 13);
       },
       root},
      {"raised to the ground height", false, [](auto& t, u32 f, u32) { t.g.set_real(f + kGround, 2.0f); },
       {1, 2 + height, -2}},
      {"the rush event's height", false,
       [](auto& t, u32, u32) { t.g.put_words(t.stage.pair_event() + kEventKind, {2}); }, {1, 5.25, -2}},
      {"the rush event's late step", false,
       [](auto& t, u32, u32) {
         t.g.set_word(t.stage.pair_event() + kEventKind, 2);
         t.g.set_word(t.stage.pair_event() + kEventStep, 7);
       },
       root},
      {"tied to its target: 8 from it", false, [](auto& t, u32 f, u32) { t.g.set_word(f + kStatus560, 0x800000); },
       q + normalize(root - q) * 8.0},
      {"both tied: 4 past the middle", false,
       [](auto& t, u32 f, u32 target) {
         t.g.set_word(f + kStatus560, 0x800000);
         t.g.set_word(target + kStatus560, 0x800000);
       },
       (root + q) * 0.5 + normalize(root - q) * 4.0},
      {"no model: none", false, [](auto& t, u32 f, u32) { t.g.set_word(f + kModel, 0); }, {0, height, 0}, 0},
      {"no side record: none", true, [](auto& t, u32 f, u32) { t.g.set_word(f + kSideRecord, 0); }, {0, height, 0},
       0},
      {"the group's plain position", true, [](auto& t, u32 f, u32) { t.g.set_real(f + kFloor, 5.0f); },
       {1, height, -2}},
      {"the group's stance bits: the chest", true,
       [](auto& t, u32 f, u32) {
         t.g.set_real(f + kFloor, 5.0f);
         t.g.set_word(f + kStatus532, 0x1000000);
       },
       chest},
      {"raised above its floor: the chest", true, nullptr, chest},
      {"one body node not raised: the position", true,
       [](auto& t, u32, u32) { t.stage.set_node(0, 21, {1, 0.25f, -2}); }, {1, height, -2}},
      {"character 41 in action 0xC1: the position", true,
       [](auto& t, u32 f, u32) {
         t.g.set_word(f + kCharacter, 41);
         t.g.set_word(f + kAction, 0xC1);
       },
       {1, height, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed for each case, as one of them changes the camera's mode and all of them share the
    // record.
    SetUp();
    stage.clear();
    const u32 f = stage.fighter(0, 0, 1, at), target = stage.fighter(1, 1, 2, opponent);
    g.set_word(f + kOpponent, target);
    g.set_real(target + kFloor, 5.0f);
    if (c.set) c.set(*this, f, target);
    // Filled with 99 so that an output the query does not write is noticed. When no point is found
    // it still writes (0, focus height, 0) and returns 0.
    for (u32 i = 0; i < 3; ++i) g.set_real(kTrackOut + 4 * i, 99.0f);
    EXPECT_EQ(g.call(c.group ? symbols::sym_CamFocusPointGroup : symbols::sym_CamFocusPoint, {kCam, f, kTrackOut}),
              c.found);
    expect_near(vec(kTrackOut), c.want, "point");
  }
}

TEST_F(CameraTrackTest, TheQueriesAnswerByTheirRules) {
  // Targets: the scan stops at the first empty slot.
  const u32 a = stage.fighter(0, 0, 24, {0, 0, 0}), b = stage.fighter(1, 1, 2, {0, 0, 0});
  // Slot 2 is left empty between used slots, so that player 2 is in the table but out of the
  // scan's reach.
  const u32 c = stage.fighter(3, 2, 2, {0, 0, 0});
  g.set_word(a + kOpponent, b);
  g.set_word(c + kOpponent, a);
  EXPECT_EQ(g.call(symbols::sym_ChrGetTargetOfPlayer, {0}), b);
  EXPECT_EQ(g.call(symbols::sym_ChrGetTargetOfPlayer, {1}), 0u) << "player 1 has no target";
  EXPECT_EQ(g.call(symbols::sym_ChrGetTargetOfPlayer, {2}), 0u) << "slot 2 is empty: slot 3 is not reached";
  // Partners: none in a four-player battle.
  g.set_word(a + kPartner, b);
  EXPECT_EQ(g.call(symbols::sym_ChrGetPartner, {a}), b);
  stage.set_battle(kBattleFlags, kFourPlayers);
  EXPECT_EQ(g.call(symbols::sym_ChrGetPartner, {a}), 0u);
  stage.set_battle(kBattleFlags, 0);
  // Classes: 1 for the fixed ids, else by character info word 4.
  const u32 info = symbols::sym_CharInfoTable;
  struct ClassCase {
    u32 word4, klass;
  };
  // Bit 0x20000000 changes the answer of the two upper bits: with 0x40000000 the class is 16
  // instead of 2, with 0x80000000 it is 32 instead of 4. When both upper bits are set without it,
  // 0x40000000 wins and the class is 2.
  for (const ClassCase& k : {ClassCase{0x60000000, 16}, {0xA0000000, 32}, {0x40000000, 2}, {0xC0000000, 2},
                             {0x80000000, 4}, {0, 0}}) {
    // The table has 108 bytes for a character; word 4 of character 2, which b is, lies at 108 * 2
    // + 16.
    g.set_word(info + 108 * 2 + 16, k.word4);
    EXPECT_EQ(g.call(symbols::sym_ChrCharClass, {b}), k.klass) << std::hex << k.word4;
  }
  EXPECT_EQ(g.call(symbols::sym_ChrCharClass, {a}), 1u) << "character 24";
  g.set_word(info + 108 * 2 + 16, 0x40000000);
  // The fighter's own class is in the low byte and its partner's in the next: 1 and 2 make 0x201.
  EXPECT_EQ(g.call(symbols::sym_ChrGetPairClass, {a}), 1u | (2u << 8)) << "the partner's class above";
  EXPECT_EQ(g.call(symbols::sym_ChrGetPairClass, {b}), 2u) << "b has no partner";
  // Defeat.
  struct DefeatCase {
    u32 flags, max, damage, pending, status568, defeated;
  };
  // Pending damage counts with what was taken: 60 + 40 reaches 100 and is a defeat, 60 + 39 is
  // not. Flag 0x1000 is a defeat without any damage, and a nonzero +568 prevents one even at 100.
  for (const DefeatCase& d : {DefeatCase{0x1000, 100, 0, 0, 0, 1}, {0, 100, 60, 40, 0, 1}, {0, 100, 60, 39, 0, 0},
                              {0, 100, 100, 0, 1, 0}}) {
    g.put_words(b + kStateFlags, {d.flags});
    g.set_word(b + kMaxLife, d.max);
    g.set_word(b + kDamage, d.damage);
    g.set_word(b + kPending, d.pending);
    g.set_word(b + kStatus568, d.status568);
    EXPECT_EQ(g.call(symbols::sym_BtlIsDefeated, {b}), d.defeated);
  }
  // Arena corners by stage id.
  struct ArenaCase {
    u32 stage, corner;
    Vec3 corner_point;
  };
  // Stage 99 and stage -1 both fall back to the square from -10 to 10. Stages 2 and 9 show that a
  // stage's corners need not lie at equal distances in x and z.
  for (const ArenaCase& k : {ArenaCase{2, 0, {-14.8f, 0, -11.6f}}, {2, 1, {15, 0, 11.6f}}, {53, 1, {7.5f, 0, 7.5f}},
                             {99, 0, {-10, 0, -10}}, {0xFFFFFFFFu, 1, {10, 0, 10}}, {9, 1, {7.5f, 0, 22.7f}}}) {
    stage.set_battle(kStage, k.stage);
    const u32 at = g.call(symbols::sym_StgGetArenaCorner, {k.corner});
    EXPECT_EQ(g.floats(at, 3), (std::vector<float>{k.corner_point[0], k.corner_point[1], k.corner_point[2]}))
        << "stage " << static_cast<i32>(k.stage) << " corner " << k.corner;
  }
  u32 unused;
  EXPECT_FALSE(g.try_call(symbols::sym_StgGetArenaCorner, {2}, unused)) << "corner 2 stops the module";
}

TEST_F(CameraTrackTest, TheTrackStepTakesTheRowsOfTheParticularCharacters) {
  struct Case {
    const char* what;
    i32 character;
    u32 battle_flags, row;
  };
  // Character 79 is the one whose row depends on the number of players, 13 or 14. Without a
  // featured character four players force row 1, and otherwise the row 3 written before the step
  // must survive.
  const Case cases[] = {{"character 79", 79, 0, 13},
                        {"character 79, four players", 79, kFourPlayers, 14},
                        {"character 77", 77, 0, 12},
                        {"four players, nobody particular", 5, kFourPlayers, 1},
                        {"nobody particular: the row stays", 5, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage.clear();
    stage.set_battle(kBattleFlags, c.battle_flags);
    const u32 a = stage.fighter(0, 0, c.character, {-1, 0, 0}), b = stage.fighter(1, 1, 2, {1, 0, 0});
    g.set_word(a + kOpponent, b);
    g.set_word(globals + kTrackRow, 3);
    set_mode(4);
    g.call(symbols::sym_CamUpdate, {kCam});
    EXPECT_EQ(g.word(globals + kTrackRow), c.row);
  }
}

TEST_F(CameraTrackTest, ScriptedMovesByTheBoneFrameFollowTheFightersBones) {
  // The reference frame of bone 4 on the fighter and bone 6 on its target, 4 apart along x.
  const u32 a = stage.fighter(0, 0, 1, {0, 0, 0}), b = stage.fighter(1, 1, 2, {0, 0, 0});
  g.set_word(a + kOpponent, b);
  stage.set_node(0, 4, {-2, 1, 0});
  stage.set_node(1, 6, {2, 1, 0});
  set_mode(2);
  // Word 580 names the fighter whose bones carry the frame; the second bone is looked up on its
  // opponent.
  g.set_word(kCam + 580, a);
  g.put_words(kCam + kBoneA, {4, 6});
  // The eye move: local start (0, 0, 3) and local end (0, 2, 3) over 2 frames.
  g.set_word(kCam + kEyeMove, 1);
  // The points at +16 and +40 are in the bone frame, unlike those at +4 and +28, which hold world
  // points. Placed by a frame at (0, 1, 0), the local start (0, 0, 3) becomes (0, 1, 3).
  g.put_floats(kCam + kEyeMove + 16, {0, 0, 3});
  g.put_floats(kCam + kEyeMove + 40, {0, 2, 3});
  g.put_words(kCam + kEyeMove + 52, {0, 2, 0});
  // The frame: d = +x, z = d x up = (0, 0, 1), x = up x z = (1, 0, 0); at (0, 1, 0).
  const D3 want[] = {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}};
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    g.call(symbols::sym_CamUpdate, {kCam});
    expect_near(vec(kCam + kEye), want[frame], "eye");
  }
  EXPECT_EQ(g.word(kCam + kEyeMove) & 0xFF, 0u) << "past its frames the move ends";
  EXPECT_EQ(g.word(kCam + kFlags) & 0x8000000, 0u) << "and its local start is forgotten";
  // The bones move: the next move's end follows them every frame.
  g.set_word(kCam + kEyeMove, 1);
  // One frame long, so two updates reach its end. The local end (0, 2, 3) is still in the record,
  // and the bones now put the frame at y 2, which gives (0, 4, 3).
  g.put_words(kCam + kEyeMove + 52, {0, 1, 0});
  stage.set_node(0, 4, {-2, 2, 0});
  stage.set_node(1, 6, {2, 2, 0});
  g.call(symbols::sym_CamUpdate, {kCam});
  g.call(symbols::sym_CamUpdate, {kCam});
  expect_near(vec(kCam + kEye), {0, 4, 3}, "the end on the moved frame");
}

// The upright frame of two bones as the model has it: at their midpoint, z across the line
// from A to B, y up.
struct BoneFrame {
  D3 x, z, at;
  // Takes a local point to the world: along x, up and z, then moved to the frame's position.
  D3 place(D3 p) const { return x * p.x + D3{0, 1, 0} * p.y + z * p.z + at; }
};
BoneFrame bone_frame(D3 a, D3 b) {
  const D3 d = normalize(b - a);
  // The cross product of the line with up. Leaving out the line's rise keeps z level when the two
  // bones stand at different heights.
  const D3 z = normalize(D3{-d.z, 0, d.x});
  return {normalize(up_cross(z)), z, (a + b) * 0.5};
}
D3 d3_lerp(D3 a, D3 b, int i, int n) { return a + (b - a) * (static_cast<double>(i) / n); }

TEST_F(CameraTrackTest, ScriptedMovesInTheBoneFrameMatchTheModelWhileTheBonesMove) {
  // Bone 4 of the fighter and bone 6 of its target, off the axes and moving every frame; a
  // delayed eye move and a target move, both from local points.
  const u32 a = stage.fighter(0, 0, 1, {0, 0, 0}), b = stage.fighter(1, 1, 2, {0, 0, 0});
  g.set_word(a + kOpponent, b);
  set_mode(2);
  g.set_word(kCam + 580, a);
  g.put_words(kCam + kBoneA, {4, 6});
  const D3 eye_start = {0.25, 0.5, 1}, eye_local_start = {0.5, 0, 3}, eye_local_end = {1, 2, 2};
  const D3 target_local_start = {0, 1, 0}, target_local_end = {0.5, 0, 1};
  auto put = [&](u32 at, D3 v) { g.put_floats(at, {float(v.x), float(v.y), float(v.z)}); };
  g.set_word(kCam + kEyeMove, 1);
  put(kCam + kEyeMove + 4, eye_start);
  put(kCam + kEyeMove + 16, eye_local_start);
  put(kCam + kEyeMove + 40, eye_local_end);
  // The counter starts at -1, a delay of one frame, and the length is 3, so the eye is checked
  // over frames 0 to 4. The target move starts at 0 with length 2 and is done at frame 2.
  g.put_words(kCam + kEyeMove + 52, {static_cast<u32>(-1), 3, 0});
  g.set_word(kCam + kTargetMove, 1);
  put(kCam + kTargetMove + 16, target_local_start);
  put(kCam + kTargetMove + 40, target_local_end);
  g.put_words(kCam + kTargetMove + 52, {0, 2, 0});
  D3 eye_from{}, target_from{};
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    // Both bones move in a straight line, A level and B rising, so the frame turns and shifts each
    // time. A move that kept its first frame would drift off the expected points.
    const D3 bone_a = {-1 + 0.1 * frame, 1, 2 - 0.2 * frame}, bone_b = {2, 1.5 + 0.05 * frame, -1};
    stage.set_node(0, 4, {float(bone_a.x), float(bone_a.y), float(bone_a.z)});
    stage.set_node(1, 6, {float(bone_b.x), float(bone_b.y), float(bone_b.z)});
    const BoneFrame f = bone_frame(bone_a, bone_b);
    g.call(symbols::sym_CamUpdate, {kCam});
    // The eye waits a frame at the start placed by the frame, then eases from where its local
    // start was placed then toward its local end placed anew each frame.
    if (frame == 0) eye_from = f.place(eye_local_start);
    if (frame <= 4) {
      // The start is a world point fixed at frame 0, but the end is placed by the current frame.
      // At frame 2 the eye is therefore a third of the way from the old start to an end that has
      // moved.
      const D3 eye = frame == 0 ? f.place(eye_start) : d3_lerp(eye_from, f.place(eye_local_end), frame - 1, 3);
      expect_near(vec(kCam + kEye), eye, "eye");
    }
    if (frame == 0) target_from = f.place(target_local_start);
    if (frame <= 2)
      expect_near(vec(kCam + kTarget), d3_lerp(target_from, f.place(target_local_end), frame, 2), "target");
    if (frame > 4) continue;  // no move runs: the frame is not rebuilt
    const auto rows = g.floats(kCam + kView + kViewFrame, 16);
    expect_near(d3({rows[0], rows[1], rows[2]}), f.x, "the frame's x axis");
    expect_near(d3({rows[8], rows[9], rows[10]}), f.z, "the frame's z axis");
    expect_near(d3({rows[12], rows[13], rows[14]}), f.at, "the frame's position");
  }
  EXPECT_EQ(g.word(kCam + kEyeMove) & 0xFF, 0u);
  EXPECT_EQ(g.word(kCam + kTargetMove) & 0xFF, 0u);
  // The two bits, 0x8000000 and 0x10000000, mark a local start as already placed; left set, they
  // would keep the next move from placing its own.
  EXPECT_EQ(g.word(kCam + kFlags) & 0x18000000, 0u) << "both local starts forgotten";
}

TEST_F(CameraTrackTest, ADefeatedNetworkPlayerOrbitsTheArenaByThePad) {
  // The buttons are read at 416 bytes into the pads, not from the first pad's word that the pad
  // orbit uses.
  constexpr u32 kOrbitAngle = 32, kOrbitDistance = 36, kSummaryButtons = 416 + 0x10;
  stage.set_battle(kGameMode, 7);
  // Game mode 7 alone is not all that is set up here: the link kind is also made 2, and it is put
  // back to 0 after the step.
  g.call(symbols::sym_AdhocSetLinkKind, {2});
  const u32 a = stage.fighter(0, 0, 1, {-1, 0, 0}), b = stage.fighter(1, 1, 2, {1, 0, 0});
  g.set_word(a + kOpponent, b);
  g.set_word(a + kStateFlags, 0x1000);  // knocked out
  g.set_real(globals + kOrbitAngle, 0.0f);
  g.set_real(globals + kOrbitDistance, 8.0f);
  g.set_word(symbols::sym_GamePads + kSummaryButtons, 0x80000 | 0x20000);
  g.call(symbols::sym_CamTrackPair, {kCam});
  g.set_word(symbols::sym_GamePads + kSummaryButtons, 0);
  g.call(symbols::sym_AdhocSetLinkKind, {0});
  // One step with both buttons held turns by 3 degrees and moves out by 0.2, from 8 to 8.2.
  EXPECT_FLOAT_EQ(g.real(globals + kOrbitAngle), 3.0f);
  EXPECT_FLOAT_EQ(g.real(globals + kOrbitDistance), 8.2f);
  // The rise grows with the distance: at 8.2 it is about 0.382 per unit, so the eye stands near
  // (0.43, 4.13, 8.19).
  const double distance = g.real(globals + kOrbitDistance), y = 0.2 + 0.2 * distance / 9.0;
  const double angle = static_cast<i32>(3.0f * 182.04444f) * 2 * M_PI / 65536.0;
  expect_near(vec(kCam + kEye), {std::sin(angle) * distance, y * distance + 1, std::cos(angle) * distance}, "eye", 1e-2);
  expect_near(vec(kCam + kTarget), {0, 1, 0}, "target");
  // In this view the side holds the direction from the eye to the target, not the level line
  // across the fighters.
  const D3 side = normalize(D3{0, 1, 0} - vec(kCam + kEye));
  expect_near(vec(kCam + kSide), side, "side");
}

TEST_F(CameraTrackTest, TeamTrackingTakesItsRowForTheStepOnlyByTheFeaturedCharacters) {
  // Team list heads at their fixed place (next link at +12), one node for each team's first
  // fighter: {object, chain links, next, previous}.
  constexpr u32 kHeads = symbols::sym_GameTeamHeads, kLists = InstanceGuest::kData + 0x6F000;
  const u32 a = stage.fighter(0, 0, 77, {-1, 0, 0}), b = stage.fighter(1, 1, 2, {1, 0, 0});
  g.set_word(a + kOpponent, b);
  // Teams 0 and 1 get a list of one fighter each. Teams 2 and 3 get a head with no node, which
  // must answer like a team without fighters.
  for (u32 team = 0; team < 4; ++team) {
    const u32 head = kLists + 64 * team, node = head + 32;
    g.put_words(head, {0, 0, 0, team < 2 ? node : 0, 0});
    g.put_words(node, {team == 0 ? a : b, 0, 0, 0, head});
    g.set_word(kHeads + 4 * team, head);
  }
  EXPECT_EQ(g.call(symbols::sym_ChrGetTeamFirst, {1}), b);
  EXPECT_EQ(g.call(symbols::sym_ChrGetTeamFirst, {2}), 0u) << "an empty list";
  EXPECT_EQ(g.call(symbols::sym_ChrGetTeamFirst, {4}), 0u) << "no team 4";
  // Runs one team-tracking step with the given value in the pair event. The side, flags and row
  // are set anew each time, so the two calls differ only in who is featured.
  auto step = [&](u32 featured) {
    g.put_words(stage.pair_event() + 8, {featured, 1});
    g.set_word(globals + kTrackRow, 3);
    set_mode(13);
    g.put_floats(kCam + kSide, {0, 0, 1});
    g.set_word(kCam + kFlags, kSkipYawCheck);
    g.call(symbols::sym_CamUpdate, {kCam});
    EXPECT_EQ(g.word(globals + kTrackRow), 3u) << "the row comes back after the step";
    return vec(kCam + kEye);
  };
  // Character 77 in the event's first slot: the pair tracker on row 12.
  const D3 featured = step(0);
  const Row r = row(12);
  // The focus height comes from row 12, the row used for this step, so the fixture's helper, which
  // reads row 0, would not do.
  auto focus = [&](double x) { return D3{x, std::max(0.9, r.c[4]), 0}; };
  const Placed want = model_pair(focus(-1), focus(1), {0, 0, 1}, false, 0, r);
  expect_near(featured, want.eye, "the pair tracker's eye on row 12");
  // Row 12 adds 0 degrees to the base, where the steps on row 0 add 13.
  EXPECT_EQ(g.word(kCam + kFov), static_cast<u32>(static_cast<i32>(182.04444f * 0.0f) + 17476));
  // Not featured: the group tracker on row 10 frames them otherwise.
  const D3 grouped = step(5);
  // The fighters and the starting side are the same in both steps, so a difference in height or
  // depth shows that another tracker and row were used.
  EXPECT_GT(std::fabs(grouped.y - featured.y) + std::fabs(grouped.z - featured.z), 0.1);
  for (u32 team = 0; team < 4; ++team) g.set_word(kHeads + 4 * team, 0);
}

TEST_F(CameraTrackTest, TheLeadersPlacementKeepsTheSideOrStandsBehindTheHintedLeader) {
  // Kind 3 asks for the leader's placement. Without a hint in team 0 the side across the
  // line shows the leader on the frame's positive side and stays; with a team 0 fighter
  // carrying +532 0x200 the camera stands behind the leader along its facing.
  constexpr u32 kHeads = symbols::sym_GameTeamHeads, kList = InstanceGuest::kData + 0x6F000;
  for (bool hinted : {false, true}) {
    SCOPED_TRACE(hinted ? "hinted" : "no hint");
    // A new camera for each round, so the flip bits of the hinted round cannot come from the one
    // before.
    SetUp();
    stage.clear();
    const u32 a = stage.fighter(0, 0, 1, {-1, 0, 1}), b = stage.fighter(1, 1, 2, {3, 0, 1});
    g.set_word(a + kOpponent, b);
    // 0x4000 is a quarter of the 65536 units in a turn, so 90 degrees.
    g.set_word(a + kFacing, 0x4000);  // facing +x
    g.put_words(kList, {0, 0, 0, kList + 32, 0});
    g.put_words(kList + 32, {a, 0, 0, 0, kList});
    g.set_word(kHeads, kList);
    g.set_word(a + kStatus532, hinted ? 0x200 : 0);
    g.call(symbols::sym_CamSetMode, {kCam, 3, 3});
    g.call(symbols::sym_CamUpdate, {kCam});
    g.set_word(kHeads, 0);
    // What was requested of the view shows the entry's placement; the tracking step may already
    // have moved the camera's own eye.
    const auto requested = g.floats(kCam + kView + kRequestedEye, 3);
    const auto aimed = g.floats(kCam + kView + kRequestedTarget, 3);
    const D3 eye = d3({requested[0], requested[1], requested[2]}), target = d3({aimed[0], aimed[1], aimed[2]});
    if (!hinted) {
      EXPECT_EQ(g.word(kCam + kFlags) & 0xC0000, 0u);
      // Without a hint this is the same place as at the battle's start: the middle (1, 0, 1) and
      // 5.5 along +z.
      expect_near(eye, {1, 0, 6.5}, "the eye across the line");
      continue;
    }
    EXPECT_EQ(g.word(kCam + kFlags) & 0xC0000, 0xC0000u) << "flipped and saved";
    // The leader stands at x -1 and faces +x: the eye goes 3.5 behind it, to -4.5, and the target
    // 3.5 ahead, to 2.5, a little lower than the eye.
    expect_near(eye, {-1 - 3.5, 1.3, 1}, "behind the leader", 1e-3);
    expect_near(target, {-1 + 3.5, 0.8, 1}, "ahead of the leader", 1e-3);
  }
}

}  // namespace
