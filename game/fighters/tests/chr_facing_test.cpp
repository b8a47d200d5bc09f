// Facing: the tracking and limited turns toward the target at the angles the rules single
// out, the reasons not to turn, the relative-direction flags at their thresholds and the
// centre of the fighters.
#include <gtest/gtest.h>

#include "action_guest.h"
#include "support/clock_at_zero.h"

namespace fighters_test {
namespace {

// Places a fighter at the origin with its target straight ahead, runs the facing routines in the
// guest and compares the angles and flags they leave. Angles are signed with 65536 to the full
// turn, so 16384 is 90 degrees and the facing is also the difference to the target. The test's own
// copy of the fighter carries over from step to step, because an update returns its result
// separately; values not set again therefore stay from the case before. The last test lists both
// fighters in the object table and checks their common centre.
class Facing : public ::testing::Test {
 protected:
  Facing() {
    g.setup({});
    g.call(symbols::sym_col_start, {0x10000, 0, 0});
    test_support::register_clock_at_zero(g.guest().guest().runtime());
    g.call(symbols::sym_input_start, {});
    f = g.read();
    t = g.read(g.partner());
    f.target = g.partner();
    t.position[2] = 1.0f;  // the target straight ahead of angle 0
    // Kind -1 empties the slots, so no status effect has a say in the turns.
    for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
    // Just the target is written here. The fighter reaches the guest through update, and a test
    // that calls a routine directly has to write it first.
    g.write(t, g.partner());
  }
  // Takes the fighter by value, so the caller's copy keeps its starting state and what the call
  // changed is seen only in the returned object.
  FighterObject update(FighterObject in) {
    g.write(in);
    g.call(symbols::sym_ChrUpdateFacing, {g.fighter()});
    return g.read();
  }
  ActionGuest g;
  FighterObject f{}, t{};
};

TEST_F(Facing, TrackingTurnsSixDegreesAFrameAndKeepsAFullBackTurned) {
  struct Case {
    const char* name;
    int32_t facing, want;
  };
  // Six degrees are 65536 * 6 / 360 = 1092 units, so -5000 becomes -3908. Past 160 degrees, about
  // 29127 units, the turn goes the other way and brings the back round: -30000 becomes -31092. At
  // -29036, just short of that, nothing moves.
  const Case cases[] = {
      {"facing the target", 0, 0},
      {"a small difference is closed at once", -500, 0},
      {"a large one 1092 a frame", -5000, -3908},
      {"the other way", 5000, 3908},
      {"180 degrees: the back stays turned", 32768, 32768},
      {"159.5 degrees: between the thresholds", -29036, -29036},
      {"beyond 160 degrees the back turns toward it", -30000, -31092},
  };
  for (const Case& c : cases) {
    f.status[kFighterStatus540] = 0x8000;
    f.facing = c.facing;
    EXPECT_EQ(update(f).facing, c.want) << c.name;
  }
}

TEST_F(Facing, ALimitedTurnTurnsWithinItsLimitAndEnds) {
  struct Case {
    const char* name;
    int32_t limit, step, facing, want;
  };
  // A positive limit turns toward the target while the difference is within it: -5000 is inside
  // 8000 and goes to -4000. A negative one turns away once its size is passed: -25000 is beyond
  // 20000 and goes to -26000, while -10000 stays.
  const Case cases[] = {
      {"inside the limit", 8000, 1000, -5000, -4000},
      {"outside the limit", 8000, 1000, -9000, -9000},
      {"a negative limit turns the back once reached", -20000, 1000, -25000, -26000},
      {"a negative limit not yet reached", -20000, 1000, -10000, -10000},
  };
  for (const Case& c : cases) {
    // Both turns are asked for at once. The limited one wins: from -5000 it gives -4000, where
    // tracking would give -3908.
    f.status[kFighterStatus540] = 0x4000 | 0x8000;
    f.turn_limit = c.limit;
    f.turn_step = c.step;
    f.turn_frames = 5;
    f.facing = c.facing;
    const FighterObject after = update(f);
    EXPECT_EQ(after.facing, c.want) << c.name;
    // The frame count runs down in every case, including those where the facing does not move.
    EXPECT_EQ(after.turn_frames, 4) << c.name;
  }
  // On the last frame the count reaches 0 and the request bit 0x4000 goes with it. Limit, step and
  // flags are still those of the last case.
  f.turn_frames = 1;
  f.facing = -5000;
  const FighterObject after = update(f);
  EXPECT_EQ(after.turn_frames, 0);
  EXPECT_EQ(after.status[kFighterStatus540] & 0x4000, 0u) << "the limited turn ends";
}

TEST_F(Facing, NoTurnWhileAttackingHitOrLocked) {
  struct Case {
    const char* name;
    u32 set_state, s532, s556;
    bool bits_cleared;
  };
  const Case cases[] = {
      {"an attack running", kHitSetOpen, 0, 0, true},
      {"a hit state", 0, 0x100000, 0, true},
      {"the facing locked", 0, 0, 0x4000, false},
  };
  for (const Case& c : cases) {
    f.status[kFighterStatus540] = 0x8000;
    f.status[kFighterStatus532] = c.s532;
    // status[6] is the word at +556, counted in four-byte words from +532.
    f.status[6] = c.s556;
    f.attack_set.state = c.set_state;
    f.facing = -5000;
    const FighterObject after = update(f);
    EXPECT_EQ(after.facing, -5000) << c.name;
    // An attack or a hit state cancels the tracking request. A locked facing holds the angle but
    // keeps the request.
    EXPECT_EQ((after.status[kFighterStatus540] & 0x8000) == 0, c.bits_cleared) << c.name;
  }
  // An attack that allows turning (+556 0x8000).
  f.status[kFighterStatus532] = 0;
  // Replaces the last case's 0x4000 lock. The tracking request and the facing of -5000 are still
  // in the test's copy, so one tracking step gives -3908.
  f.status[6] = 0x8000;
  f.attack_set.state = kHitSetOpen;
  EXPECT_EQ(update(f).facing, -3908);
}

TEST_F(Facing, RelativeDirectionFlagsAtTheirThresholds) {
  struct Case {
    int32_t facing;
    u32 want;
  };
  // The pairs sit on either side of a limit: 75 degrees is 13653.3 units, 90 degrees 16384 and 120
  // degrees 21845.3. The flags add up as the angle grows, exactly 90 degrees does not yet count as
  // past it, and 21846 gives the same flags on both sides.
  const Case cases[] = {{0, 0},
                        {-13653, 0},
                        {-13654, 0x20000},
                        {-16384, 0x20000},
                        {-16385, 0x20000 | 0x10000},
                        {-21846, 0x20000 | 0x10000 | 0x2000},
                        {21846, 0x20000 | 0x10000 | 0x2000}};
  for (const Case& c : cases) {
    f.facing = c.facing;
    // 0x1 stands for the unrelated bits of the word, which the update must keep while it adds the
    // direction flags.
    f.status[kFighterStatus540] = 0x1;
    g.write(f);
    EXPECT_EQ(g.call(symbols::sym_ChrRelativeDirFlags, {g.fighter(), g.partner()}), c.want) << c.facing;
    g.call(symbols::sym_ChrUpdateRelativeDir, {g.fighter()});
    EXPECT_EQ(g.read().status[kFighterStatus540], 0x1u | c.want) << c.facing;
  }
  // A null second fighter gives no flags.
  EXPECT_EQ(g.call(symbols::sym_ChrRelativeDirFlags, {g.fighter(), 0}), 0u);
}

TEST_F(Facing, FaceTowardSetsTheFacingUnlessRefused) {
  f.facing = 1234;
  g.write(f);
  EXPECT_EQ(g.call(symbols::sym_ChrFaceToward, {g.fighter(), g.partner(), 100}), 1u);
  EXPECT_EQ(g.read().facing, 100);
  // This bit of +556 refuses the call. Writing the test's copy back also restores 1234, so finding
  // 1234 afterwards shows the facing was left alone.
  f.status[6] = 0x20000000;
  g.write(f);
  EXPECT_EQ(g.call(symbols::sym_ChrFaceToward, {g.fighter(), g.partner(), 100}), 0u);
  EXPECT_EQ(g.read().facing, 1234);
}

TEST_F(Facing, TheCentreIsTheMeanOfTheFightersInPlay) {
  // An entry is two words, an in-use mark and the fighter's address, so the second fighter starts
  // at +8.
  g.guest().store(symbols::sym_ObjectSlotTable, 1);
  g.guest().store(symbols::sym_ObjectSlotTable + 4, g.fighter());
  g.guest().store(symbols::sym_ObjectSlotTable + 8, 1);
  g.guest().store(symbols::sym_ObjectSlotTable + 12, g.partner());
  struct Case {
    const char* name;
    u32 other_state;
    int32_t other_action;
    float x, z;
  };
  // With both in play x is (4.5 - 1.5) / 2 = 1.5 and z is (0 + 2) / 2 = 1. When the other one is
  // left out, the centre is the first fighter's own position, 4.5 and 0.
  const Case cases[] = {{"both", 0, 0, 1.5f, 1.0f},
                        {"a companion left out", 0x8, 0, 4.5f, 0.0f},
                        {"off the field left out", 0x80000, 0, 4.5f, 0.0f},
                        {"out of play left out", 0, 388, 4.5f, 0.0f}};
  for (const Case& c : cases) {
    f.position[0] = 4.5f, f.position[2] = 0.0f;
    t.position[0] = -1.5f, t.position[2] = 2.0f;
    t.state_flags = c.other_state;
    t.action = c.other_action;
    g.write(f);
    g.write(t, g.partner());
    g.call(symbols::sym_BtlUpdateFightersCentre, {});
    EXPECT_EQ(g.guest().real(symbols::sym_GameFightersCentre), c.x) << c.name;
    EXPECT_EQ(g.guest().real(symbols::sym_GameFightersCentre + 8), c.z) << c.name;
  }
  // Action 19 takes both out of play. The centre must go to 0 and not keep the 4.5 of the last
  // case, nor divide by an empty count.
  f.action = 19;
  t.action = 19;
  g.write(f);
  g.write(t, g.partner());
  g.call(symbols::sym_BtlUpdateFightersCentre, {});
  EXPECT_EQ(g.guest().real(symbols::sym_GameFightersCentre), 0.0f) << "none in play";
}

}  // namespace
}  // namespace fighters_test
