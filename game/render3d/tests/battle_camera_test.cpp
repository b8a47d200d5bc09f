// The battle camera's record: creation's defaults, the mode switch by kind and mode, the
// current and battle camera pointers cleared with the camera they point at, shakes kept when
// stronger and never endless, and a path's set-up held within its keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "camera_layout.h"
#include "instance_guest.h"

namespace {

using namespace instance_test;
using namespace camera_layout;

// The record is 1384 bytes, so a camera at +0x800 ends at +0xD68, clear of both kCam's record and
// the path keys at kCam + 0x1000.
constexpr u32 kOther = kCam + 0x800;

class BattleCameraTest : public testing::Test {
 protected:
  // The address of the globals is asked of the guest once per test; gtest builds a new fixture,
  // and with it a new guest, for each test.
  void SetUp() override { globals = g.call(symbols::sym_instance_camera_globals, {}); }
  // A record full of 0xFF bytes, created.
  void create(u32 at, u32 flags = 0) {
    // Creation runs over a record of ones, so a field it skips still reads 0xFFFFFFFF and can be
    // told from one it set to zero. The flags word is then replaced, because creation reads flag
    // 0x80 from it.
    for (u32 i = 0; i < 1384; i += 4) g.set_word(at + i, 0xFFFFFFFF);
    g.set_word(at + kFlags, flags);
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the record
    // as it is.
    ASSERT_EQ(g.call(symbols::sym_CamCreate, {at}), at);
  }
  void set_mode(u32 mode, u32 kind) { g.call(symbols::sym_CamSetMode, {kCam, mode, kind}); }
  void shake(i32 frames, float h, float v) {
    // The frame count travels as a raw 32-bit word, so -3 reaches the guest as 0xFFFFFFFD; the
    // strengths travel as their float bits.
    g.call(symbols::sym_instance_cam_shake, {kCam, static_cast<u32>(frames), 0, bits(h), bits(v)});
  }
  InstanceGuest g;
  u32 globals = 0;
};

TEST_F(BattleCameraTest, CreateSetsTheDefaultsAndClearsTheMovesAndOrbit) {
  // Both globals are made nonzero first, so the four zero words checked from kZoomStep on show
  // that creation cleared them.
  g.set_word(globals + kZoomStep, 3);
  g.set_word(globals + kTrackRow, 9);
  create(kCam);
  EXPECT_EQ(g.words(kCam + kMode, 2), (std::vector<u32>{0, 0}));
  // The word was all ones before creation, so this needs bit 0x4 left or set and bit 0x8 taken
  // away; the other bits are not checked.
  EXPECT_EQ(g.word(kCam + kExtraFlags) & 0xC, 0x4u);
  // Eye, target and side lie one after the other, three floats each: the eye 5.5 along +z, the
  // target at zero and the side along +z.
  EXPECT_EQ(g.floats(kCam + kEye, 9), (std::vector<float>{0, 0, 5.5f, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(g.word(kCam + kFov), 17476u);
  EXPECT_EQ(g.word(kCam + kRoll), 0u);
  EXPECT_EQ(g.floats(kCam + kExtra, 4), (std::vector<float>{0, 0, 4.5f, 0}));
  EXPECT_EQ(g.words(kCam + kBoneA, 3), (std::vector<u32>{0xFFFFFFFF, 0xFFFFFFFF, 0}));
  EXPECT_EQ(g.word(kCam + kWord528), 0xFFFFFFFFu);
  EXPECT_EQ(g.words(kCam + kScreen, 4), (std::vector<u32>{0, 0, 480, 272}));
  // 44 words are 176 bytes, from 600 up to 776: the eye and target moves of 64 bytes each, then
  // the roll and field of view moves of 24 each.
  EXPECT_EQ(g.words(kCam + kMoves, 44), std::vector<u32>(44, 0)) << "the four moves";
  EXPECT_EQ(g.words(kCam + kWord776, 84), std::vector<u32>(84, 0)) << "the 336 bytes from 776";
  EXPECT_EQ(g.words(kCam + kShakeFrames, 5), std::vector<u32>(5, 0));
  EXPECT_EQ(g.word(kCam + kShakeCounter + 4), 0xFFFFFFFFu) << "nothing past the shake";
  EXPECT_EQ(g.words(globals + kZoomStep, 4), (std::vector<u32>{0, 0, 0, 0}));
  EXPECT_NE(g.word(kCam + 16), 0xFFFFFFFFu) << "the view initialised";
  create(kOther, 0x80);
  EXPECT_EQ(g.words(kOther + 16, 2), (std::vector<u32>{0xFFFFFFFF, 0xFFFFFFFF})) << "flag 0x80 keeps the view as it is";
}

TEST_F(BattleCameraTest, SetModeByKindAndMode) {
  // One starting state and what the mode switch makes of it. flags_after is compared as a whole
  // word, so a flag that wrongly survives fails the case as surely as one that is not set.
  struct Case {
    const char* what;
    u32 flags_before, mode, kind;
    u32 flags_after;
    bool reset;  // roll, tilt, factors, field of view and moves reset
  };
  // The last case shows that flags and fields are dealt with apart: mode 1 drops all four flag
  // bits but leaves the roll, tilt, factors, field of view and moves. In the fourth, 0x40000
  // becomes 0xC0000, the flip and its saved copy.
  const Case cases[] = {
      {"kind 3 starts by the leader", kAlwaysSnap, 4, 3, 0x4, true},
      {"kind 2 always snaps", 0, 5, 2, kAlwaysSnap, true},
      {"kind 1 stops snapping", kAlwaysSnap, 5, 1, 0, true},
      {"mode 2 saves the flip", kFlipped, 2, 0, kFlipped | kSavedFlip, true},
      {"mode 11 clears a stale saved flip", kSavedFlip, 11, 0, 0, true},
      {"mode 1 keeps the roll, tilt and moves", 0x2000000 | 0x4000 | 0x8000000 | 0x10000000, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 0x80 serves just this creation, which then leaves the view alone; the case's own flags
    // replace the whole word next.
    create(kCam, 0x80);
    g.set_word(kCam + kFlags, c.flags_before);
    g.set_word(kCam + kEntryCount, 7);
    g.set_word(kCam + kRoll, 1234);
    g.set_word(kCam + kTilt, 99);
    g.set_word(kCam + kFov, 5);
    g.set_word(kCam + kMoves, 1);
    g.put_floats(kCam + kFactors, {2, 3, 4});
    set_mode(c.mode, c.kind);
    EXPECT_EQ(g.word(kCam + kFlags), c.flags_after);
    EXPECT_EQ(g.word(kCam + kMode), c.mode);
    EXPECT_EQ(g.word(kCam + kEntryCount), 0u);
    EXPECT_EQ(g.word(kCam + kRoll), c.reset ? 0u : 1234u);
    EXPECT_EQ(g.word(kCam + kTilt), c.reset ? 0u : 99u);
    EXPECT_EQ(g.word(kCam + kFov), c.reset ? 17476u : 5u);
    EXPECT_EQ(g.word(kCam + kMoves), c.reset ? 0u : 1u);
    const std::vector<float> factors = c.reset ? std::vector<float>{1, 1, 1} : std::vector<float>{2, 3, 4};
    EXPECT_EQ(g.floats(kCam + kFactors, 3), factors);
  }
  g.call(symbols::sym_CamSetMode, {0, 3, 0});  // a null camera: nothing
  // Modes just past each end of the range: 13 is used elsewhere as a mode, 14 is refused, and -1
  // arrives as 0xFFFFFFFF.
  for (u32 mode : {14u, 0xFFFFFFFFu}) {
    u32 result = 0;
    EXPECT_FALSE(g.try_call(symbols::sym_CamSetMode, {kCam, mode, 0}, result)) << "mode " << mode << " stops";
  }
}

TEST_F(BattleCameraTest, DestroyClearsEachPointerThatPointsAtIt) {
  create(kCam);
  create(kOther);
  const u32 battle = g.call(symbols::sym_instance_battle, {});
  g.call(symbols::sym_CamRegisterBattle, {kCam});
  EXPECT_EQ(g.call(symbols::sym_CamGetBattle, {}), kCam);
  // The battle state's pointer is written by hand, so both pointers name kCam before either camera
  // is destroyed.
  g.set_word(battle + kBattleCamera, kCam);
  g.call(symbols::sym_CamDestroy, {kOther});
  EXPECT_EQ(g.word(globals + kBattle), kCam) << "another camera's destruction leaves it";
  EXPECT_EQ(g.word(battle + kBattleCamera), kCam);
  g.call(symbols::sym_CamDestroy, {kCam});
  EXPECT_EQ(g.call(symbols::sym_CamGetBattle, {}), 0u);
  EXPECT_EQ(g.word(battle + kBattleCamera), 0u) << "cleared without flag 0x40 too";
}

TEST_F(BattleCameraTest, ShakesKeepTheStrongerAndNeverRunEndlessly) {
  create(kCam);
  shake(0, 5, 5);
  EXPECT_EQ(g.word(kCam + kFlags) & kShaking, 0u) << "no frames: none starts";
  shake(-3, 5, 5);
  EXPECT_EQ(g.word(kCam + kFlags) & kShaking, 0u);
  shake(30, 1.0f, 1.0f);
  EXPECT_EQ(g.word(kCam + kFlags) & kShaking, kShaking);
  EXPECT_EQ(g.word(kCam + kShakeFrames), 30u);
  // Pins the counter at 0, so the comparison with the next shake does not rest on what the start
  // left there.
  g.set_word(kCam + kShakeCounter, 0);
  shake(20, 0.5f, 0.5f);
  EXPECT_EQ(g.word(kCam + kShakeFrames), 30u) << "weaker than what remains: dropped";
  // One stronger direction is enough: 2.0 beats 1.0 horizontally though 0.5 is below 1.0
  // vertically. The restart takes the new length even though it is shorter, 20 frames for 30.
  shake(20, 2.0f, 0.5f);
  EXPECT_EQ(g.word(kCam + kShakeFrames), 20u) << "stronger: restarted";
  EXPECT_EQ(g.real(kCam + kShakeHorizontal), 2.0f);
  g.call(symbols::sym_CamStopShake, {kCam});
  EXPECT_EQ(g.word(kCam + kFlags) & kShaking, 0u);
  EXPECT_EQ(g.words(kCam + kShakeFrames, 5), std::vector<u32>(5, 0));
}

TEST_F(BattleCameraTest, PathSetUpHoldsTheStartWithinTheKeys) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float count;
    i32 start;
    u32 keys, key;
    bool at_end;
  };
  // The count is a float and loses its fraction: 3.75 gives 3 keys. The start is held within 0 and
  // the count, both included, so 5 becomes 3 and -2 becomes 0. A count of zero, NaN or below zero
  // gives no keys and sets the end flag at once.
  const Case cases[] = {{3.75f, 1, 3, 1, false}, {3.0f, 5, 3, 3, false}, {3.0f, -2, 3, 0, false},
                        {0.0f, 0, 0, 0, true},   {nan, 2, 0, 0, true},    {-4.0f, 1, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << " start " << c.start);
    create(kCam);
    // Stale follow and hold values, so the zeros checked below must come from the set-up.
    g.set_word(kCam + kPathFollow, 0x1234);
    g.set_word(globals + kPathHold, 8);
    g.set_real(kKeys, c.count);
    const u32 eye = kKeys + 0x100, target = kKeys + 0x200, roll = kKeys + 0x300, fov = kKeys + 0x400;
    g.call(symbols::sym_CamSetPath, {kCam, kKeys, eye, target, roll, fov, static_cast<u32>(c.start)});
    EXPECT_EQ(g.word(globals + kPathKeys), c.keys);
    EXPECT_EQ(g.word(globals + kPathKey), c.key);
    // The four pointers are moved on to the start key by the size of their entries: 12 bytes for
    // an eye or target point, 4 for a roll or field of view. Start 1 gives eye + 12, target + 12,
    // roll + 4 and fov + 4.
    EXPECT_EQ(g.words(globals + kPathEye, 4), (std::vector<u32>{eye + 12 * c.key, target + 12 * c.key, roll + 4 * c.key,
                                                                 fov + 4 * c.key}));
    EXPECT_EQ(g.word(globals + kPathHold), 0u);
    EXPECT_EQ(g.word(kCam + kFlags) & kPathEnd, c.at_end ? kPathEnd : 0u);
    EXPECT_EQ(g.word(kCam + kPathFollow), 0u);
    EXPECT_EQ(g.floats(kCam + kPathReference, 16),
              (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  }
  // The hold is a signed count, and a negative one comes back unchanged.
  g.call(symbols::sym_CamSetPathHold, {static_cast<u32>(-5)});
  EXPECT_EQ(static_cast<i32>(g.call(symbols::sym_CamGetPathHold, {})), -5);
}

}  // namespace
