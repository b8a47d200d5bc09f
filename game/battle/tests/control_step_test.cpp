// The control step's pieces: the action triggers, the four-player countdown, the side flags
// and the facing taken from the model; the frame step's combo check over the slots.
#include <gtest/gtest.h>

#include "battle_guest.h"
#include "support/clock_at_zero.h"

namespace battle_test {
namespace {

// Byte offset of the kind inside a status slot, not inside the fighter.
constexpr u32 kSlotKind = 4;

TEST(ControlStep, TheFacingIsTheModelsYawAsASigned16BitAngle) {
  constexpr u32 kFacing = 1328, kModelSynced = 0x100;
  struct Case {
    float x_axis[3];  // node 0's X axis
    int32_t facing;
  };
  // A full turn is 65536, so a quarter is 16384 and half a turn wraps to -32768. The last case
  // lies a hair short of half a turn on the positive side and must still give -32768, not 32767.
  for (const Case& c : {Case{{1, 0, 0}, 0}, Case{{0, 0, -1}, 16384}, Case{{-1, 0, 0}, -32768},
                        Case{{0, 0, 1}, -16384}, Case{{-1, 0, -1e-6f}, -32768}}) {
    BattleGuest g;
    test_support::register_clock_at_zero(g.guest().runtime());
    g.call(symbols::sym_battle_math_start, {});  // the angle tables
    const u32 f = g.add(0, 0);
    g.call(symbols::sym_node_model, {f, 0});
    const u32 m = g.call(symbols::sym_node_model_matrix, {f, 0});
    for (u32 i = 0; i < 3; ++i) g.storef(m + 4 * i, c.x_axis[i]);
    // The old value has bits above the low 16, so storing just a halfword would leave some of them
    // behind and fail the signed comparison.
    g.store(f + kFacing, 0x12345);
    g.call(symbols::sym_ChrSaveModelValue, {f});
    EXPECT_EQ(g.sload(f + kFacing), c.facing) << c.x_axis[0] << " " << c.x_axis[2];
    EXPECT_EQ(g.load(f + kState), kModelSynced);
  }
  // This fighter never gets the node model call made above, so it has no matrix to read; neither
  // the facing nor the state may change.
  BattleGuest g;
  const u32 f = g.add(0, 0);
  g.store(f + kFacing, 77);
  g.call(symbols::sym_ChrSaveModelValue, {f});
  EXPECT_EQ(g.load(f + kFacing), 77u) << "without a model nothing changes";
  EXPECT_EQ(g.load(f + kState), 0u);
}

TEST(ControlStep, GuardCancelAndCounterTriggersOfTheGuardActions) {
  struct Case {
    const char* name;
    u32 action, attach, input;
    float gauge;
    u32 requested, goal;
    float pending;
  };
  // A guard cancel takes 0.3 of gauge, yet a gauge of just 0.3 requests nothing. The counter needs
  // attach bit 0x80 in place of 0x40 and works with an empty gauge. Action 25 has both bits and
  // the input but is not one of the actions that trigger.
  const Case cases[] = {
      {"the guard cancel", 24, 0x40, 0x40, 1.0f, 296, 4, -0.3f},
      {"too little gauge", 32, 0x40, 0x40, 0.3f, 0, 0, 0.0f},
      {"the counter", 33, 0x80, 0x40, 0.0f, 410, 6, 0.0f},
      {"not a guard action", 25, 0xC0, 0x40, 1.0f, 0, 0, 0.0f},
      {"no input", 34, 0xC0, 0, 1.0f, 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    const u32 f = g.add(0, 0);
    g.store(f + kAction, c.action);
    g.store(f + kAttachFlags, c.attach);
    g.store(f + kHeldInput, c.input);
    g.storef(f + kGauge, c.gauge);
    g.call(symbols::sym_ChrActionTriggers, {f});
    EXPECT_EQ(g.load(f + kRequested), c.requested) << c.name;
    EXPECT_EQ((g.load(f + kState) & 0x400) != 0, c.requested != 0) << c.name;
    EXPECT_EQ(g.load(symbols::sym_GoalEventWord), c.goal) << c.name;
    EXPECT_NEAR(g.real(f + kPendingGauge), c.pending, 1e-6f) << c.name;
    // The mark in +544 depends on the action alone, so it is also set in the rows where the gauge
    // or the input is missing and nothing is requested.
    const bool triggering = c.action == 24 || c.action == 32 || c.action == 33 || c.action == 34;
    EXPECT_EQ(g.load(f + k544) & 0x4, triggering ? 0x4u : 0u) << c.name;
    if (c.requested == 296) {
      // A guard cancel also fills the first slot after the base one, at 740 + 84 = 824 bytes from
      // the fighter.
      const u32 slot = f + 740 + 84;  // after the base slot
      EXPECT_EQ(g.load(slot + kSlotKind), 15u);
      EXPECT_EQ(g.load(slot) & 0x100, 0x100u);
      EXPECT_EQ(g.load(slot + 8), 20u);
    }
  }
}

TEST(ControlStep, FourPlayerCountdownRunsDownAndAnEventHoldsIt) {
  BattleGuest g;
  const u32 countdown = symbols::sym_BtlFourPlayerCountdown, kind = symbols::sym_GameEventBlock + 4;
  // Without the four-player bit the countdown is cleared in one step rather than run down, so 3
  // becomes 0 at once.
  g.store(countdown, 3);
  g.call(symbols::sym_BtlCountdownStep, {});
  EXPECT_EQ(g.load(countdown), 0u) << "two-player battles";
  g.store(g.battle(0), 0x80000000u);
  // While the event kind is 1, each step puts the countdown at 30, so it starts falling only after
  // the kind returns to 0.
  g.store(kind, 1);
  g.call(symbols::sym_BtlCountdownStep, {});
  EXPECT_EQ(g.load(countdown), 30u);
  g.call(symbols::sym_BtlCountdownStep, {});
  EXPECT_EQ(g.load(countdown), 30u) << "held";
  g.store(kind, 0);
  // The counter is unsigned, so the test is on want + 1: after 0 it wraps to the largest value,
  // the sum becomes 0 and the loop ends. That checks 29 down to 0, 30 steps.
  for (u32 want = 29; want + 1 > 0; --want) {
    g.call(symbols::sym_BtlCountdownStep, {});
    ASSERT_EQ(g.load(countdown), want);
  }
  g.call(symbols::sym_BtlCountdownStep, {});
  EXPECT_EQ(g.load(countdown), 0u) << "stays at 0";
}

TEST(ControlStep, SideFlagsOfSingleFightersAndTagPairs) {
  BattleGuest g;
  // One low and one high flag are set, for opposite sides. Players 0 and 2 share the low one and
  // players 1 and 3 the high one, so mixing up the sides or the two getters would show.
  g.store(g.battle(4), 0x1 | 0x8);
  const u32 low[] = {1, 0, 1, 0}, tag[] = {0, 1, 0, 1};
  for (u32 p = 0; p < 4; ++p) {
    EXPECT_EQ(g.call(symbols::sym_SideFlagLowSetOf, {p}), low[p]) << "player " << p;
    EXPECT_EQ(g.call(symbols::sym_SideFlagSetOf, {p}), tag[p]) << "player " << p;
  }
  EXPECT_EQ(g.call(symbols::sym_SideFlagLowSetOf, {static_cast<u32>(-1)}), 0u);
}

TEST(ControlStep, TheFrameStepEndsTheCombosOfFightersWithoutAnOpponent) {
  BattleGuest g;
  const u32 f = g.add(0, 0), held = g.add(1, 1);
  g.store(f + 11128, 4);
  g.store(held + 11128, 2);
  // Only the second fighter gets a target. The first has none, so its count of 4 is ended whatever
  // its own state.
  g.store(held + kTarget, f);
  // Both bits are needed: together they are a state in which the combo check does not end the
  // attacker's count.
  g.store(f + k532, 0x100008);  // held in a reaction on the ground
  g.store(held + k564, 0x100);
  g.call(symbols::sym_BtlFrameStep, {});
  EXPECT_EQ(g.load(f + 11128), 0u);
  EXPECT_EQ(g.load(held + 11128), 2u) << "its victim keeps the combo";
  EXPECT_EQ(g.load(held + k564) & 0x100, 0u);
}

}  // namespace
}  // namespace battle_test
