// The test disc's fighters' moves through the game's own hit resolution, in a TalvokNative
// child playing a free battle against the computer (which walks up from +1.5 and throws its
// first punch near frame 451, landing near 455): guarding by holding back, the jab that chains
// only from a landed punch, the sweep that knocks down, the throw, and the jump.
#include <gtest/gtest.h>

#include <cstddef>

#include "demo_moves_play.h"

namespace {

using demo_memory::UserMemory;
using namespace demo_moves;

constexpr uint32_t kStandingGuard = 0x40000, kDownState = 0x100000;  // +532
constexpr uint32_t kKnockDownKinds = 0xFC000, kKnockDownKind5 = 0x4000;  // +548
constexpr uint32_t kAttackSetHits = offsetof(FighterObject, attack_set) + 288;
constexpr uint32_t kAttackSetFlagsB = offsetof(FighterObject, attack_set) + 40;
constexpr uint32_t kGrabAttack = 0x8;        // the set's flag word B
constexpr uint32_t kThrownMark = 0x10000000;  // +548, the hit word a caught grab leaves
constexpr uint32_t kGrabbing = 0x200;         // +556, set when the grab links its victim
// The pad's fighter's place before it moves.
constexpr float kPadStart = -1.5f;

// Standing, the computer's first punch lands for 100; holding back from just after it started
// (frame 452), the pad's fighter stands in guard and the hit resolution guards the punch by the
// input's guard direction: the punch touched (its set counted the hit), both fighters' result
// flags say guarded, and it dealt nothing.
TEST(DemoMoves, APunchGuardedByHoldingBackDealsLessDamageThanOneTakenStanding) {
  const Frames taken = play("", {460});
  const Frames guarded = play(",8420-9500:LEFT", {460});
  const auto [pad, computer] = demo_memory::battle_fighters(taken.at[0]);
  const auto [guarding_pad, guarded_computer] = demo_memory::battle_fighters(guarded.at[0]);
  ASSERT_TRUE(pad != 0 && computer != 0 && guarding_pad != 0 && guarded_computer != 0);
  const UserMemory &t = taken.at[0], &g = guarded.at[0];
  EXPECT_EQ(damage(t, pad), 100);
  EXPECT_EQ(flags_540(t, pad) & kGuarded, 0u);
  EXPECT_EQ(field<int32_t>(g, guarded_computer, kAttackSetHits), 1) << "the punch touched";
  EXPECT_NE(flags_540(g, guarding_pad) & kGuarded, 0u);
  EXPECT_NE(flags_540(g, guarded_computer) & kGuarded, 0u);
  EXPECT_LT(damage(g, guarding_pad), damage(t, pad));
  EXPECT_EQ(damage(g, guarding_pad), 0);
}

// Square as the computer comes into reach: the punch lands near frame 455 (100); square again
// within the punch's frames throws the jab, which steps after the computer sliding back and
// lands only after it (near 466, 100 more). When the first punch misses (thrown from afar near
// frame 427) the second press throws nothing: the pad's fighter stays where it stood.
TEST(DemoMoves, TheJabChainsFromALandedPunchAndLandsOnlyAfterIt) {
  const Frames combo = play(",8400-8450:SQUARE,8550-8600:SQUARE", {458, 464, 470});
  const auto [pad, computer] = demo_memory::battle_fighters(combo.at[0]);
  ASSERT_TRUE(pad != 0 && computer != 0);
  EXPECT_EQ(damage(combo.at[0], computer), 100) << "the punch landed";
  EXPECT_EQ(x_of(combo.at[0], pad), kPadStart);
  EXPECT_EQ(damage(combo.at[1], computer), 100) << "the jab not yet";
  EXPECT_GT(x_of(combo.at[1], pad), kPadStart + 0.2f) << "the jab stepping";
  EXPECT_EQ(damage(combo.at[2], computer), 200) << "the jab landed";
  EXPECT_EQ(damage(combo.at[2], pad), 0) << "the computer's punch never landed";

  const Frames missed = play(",8000-8050:SQUARE,8150-8200:SQUARE", {446});
  const auto [lone_pad, far_computer] = demo_memory::battle_fighters(missed.at[0]);
  ASSERT_TRUE(lone_pad != 0 && far_computer != 0);
  EXPECT_EQ(damage(missed.at[0], far_computer), 0);
  EXPECT_EQ(x_of(missed.at[0], lone_pad), kPadStart) << "no jab stepped";
}

// Triangle as the computer comes into reach: the sweep lands low (near frame 452, 100) with
// the knock-down reaction kind 5; the computer falls into the down state (its state word),
// lies on its back, its own punch dropped, and 70 frames on stands in its stance again.
TEST(DemoMoves, TheSweepKnocksTheComputerDownUntilItGetsUp) {
  const Frames swept = play(",8350-8400:TRIANGLE", {470, 530});
  const auto [pad, computer] = demo_memory::battle_fighters(swept.at[0]);
  ASSERT_TRUE(pad != 0 && computer != 0);
  const UserMemory &down = swept.at[0], &up = swept.at[1];
  EXPECT_EQ(damage(down, computer), 100);
  const uint32_t reaction = status(down, computer, kFighterStatus548);
  EXPECT_EQ(reaction & kKnockDownKinds, kKnockDownKind5) << std::hex << reaction;
  EXPECT_NE(status(down, computer, kFighterStatus532) & kDownState, 0u);
  const uint32_t model = field<uint32_t>(down, computer, offsetof(FighterObject, model));
  EXPECT_LT(demo_memory::node_turn(down, model, demo_memory::kHipNode), -60.0f) << "lying on its back";
  EXPECT_EQ(damage(down, pad), 0) << "its punch fell with it";
  EXPECT_EQ(status(up, computer, kFighterStatus532) & kDownState, 0u);
  const uint32_t up_model = field<uint32_t>(up, computer, offsetof(FighterObject, model));
  EXPECT_GT(demo_memory::node_turn(up, up_model, demo_memory::kHipNode), -10.0f) << "standing";
}

// The computer takes the first attack it sees start within reach (the sweep near frame 447,
// which knocks it down) and guards the second: a punch thrown near 522 as it gets up finds it
// in its guard state (the standing guard of its state word), so the hit resolution guards it
// and it deals nothing. A second sweep at that time passes the standing guard, being low: 100
// more, and the computer goes down again.
TEST(DemoMoves, TheComputerGuardsEverySecondAttackButNotALowSweep) {
  const Frames punched = play(",8350-8400:TRIANGLE,9600-9650:SQUARE", {526, 530});
  const Frames swept = play(",8350-8400:TRIANGLE,9600-9650:TRIANGLE", {534});
  const auto [pad, computer] = demo_memory::battle_fighters(punched.at[0]);
  const uint32_t swept_computer = demo_memory::fighter_in_slot(swept.at[0], 1);
  ASSERT_TRUE(pad != 0 && computer != 0 && swept_computer != 0);
  EXPECT_NE(status(punched.at[0], computer, kFighterStatus532) & kStandingGuard, 0u);
  EXPECT_NE(flags_540(punched.at[1], computer) & kGuarded, 0u);
  EXPECT_EQ(field<int32_t>(punched.at[1], pad, kAttackSetHits), 1) << "the punch touched";
  EXPECT_EQ(damage(punched.at[1], computer), 100) << "the sweep's alone";
  EXPECT_EQ(damage(swept.at[0], swept_computer), 200);
  EXPECT_NE(status(swept.at[0], swept_computer, kFighterStatus532) & kDownState, 0u);
}

// Circle with the stick forward throws. Walking up to the computer as it waits out its first
// punch (which landed near 455 for 100), the pad's fighter presses it against the computer and
// throws near frame 482: the battle's grab check takes the computer, the grab's link makes the
// pad's fighter its holder, the throw deals 150, the hit word marks the computer thrown and it
// lies in the down state, turned over on its back by the thrown motion. Thrown near frame 441,
// with the computer still walking up 1.2 away, the throw (its set a grab's) takes nothing;
// circle alone (as the host's leave presses give it) throws nothing at close quarters.
TEST(DemoMoves, TheThrowTakesTheOtherOnlyAtCloseQuartersAndThrowsItDown) {
  const Frames close = play(",8500-8950:RIGHT,8900-8950:CIRCLE", {486, 512});
  const auto [pad, computer] = demo_memory::battle_fighters(close.at[0]);
  ASSERT_TRUE(pad != 0 && computer != 0);
  const UserMemory &thrown = close.at[0], &lying = close.at[1];
  EXPECT_LT(x_of(thrown, computer) - x_of(thrown, pad), 0.9f) << "at close quarters";
  EXPECT_EQ(field<uint32_t>(thrown, computer, offsetof(FighterObject, holder)), pad);
  EXPECT_NE(status(thrown, pad, kFighterStatus556) & kGrabbing, 0u);
  EXPECT_EQ(damage(thrown, computer), 150);
  EXPECT_NE(status(thrown, computer, kFighterStatus548) & kThrownMark, 0u);
  EXPECT_NE(status(thrown, computer, kFighterStatus532) & kDownState, 0u);
  EXPECT_EQ(damage(thrown, pad), 100) << "only the computer's first punch";
  const uint32_t model = field<uint32_t>(lying, computer, offsetof(FighterObject, model));
  EXPECT_LT(demo_memory::node_turn(lying, model, demo_memory::kHipNode), -60.0f) << "lying on its back";
  EXPECT_NE(status(lying, computer, kFighterStatus532) & kDownState, 0u);

  const Frames far = play(",8230-8280:RIGHT,8230-8280:CIRCLE", {446});
  const auto [far_pad, far_computer] = demo_memory::battle_fighters(far.at[0]);
  ASSERT_TRUE(far_pad != 0 && far_computer != 0);
  const UserMemory& missed = far.at[0];
  EXPECT_EQ(field<uint32_t>(missed, far_pad, kAttackSetFlagsB), kGrabAttack) << "the throw was thrown";
  EXPECT_GT(x_of(missed, far_computer) - x_of(missed, far_pad), 1.0f);
  EXPECT_EQ(field<int32_t>(missed, far_pad, kAttackSetHits), 0);
  EXPECT_EQ(damage(missed, far_computer), 0);
  EXPECT_EQ(field<uint32_t>(missed, far_computer, offsetof(FighterObject, holder)), 0u);
  EXPECT_EQ(status(missed, far_computer, kFighterStatus532) & kDownState, 0u);

  const Frames alone = play(",8500-8900:RIGHT,8900-8950:CIRCLE", {486});
  const auto [still_pad, untouched] = demo_memory::battle_fighters(alone.at[0]);
  ASSERT_TRUE(still_pad != 0 && untouched != 0);
  EXPECT_NE(field<uint32_t>(alone.at[0], still_pad, kAttackSetFlagsB), kGrabAttack) << "no throw";
  EXPECT_EQ(damage(alone.at[0], untouched), 0);
}

// Up and back near frame 427: the pad's fighter leaves the ground, rises above 0.6 and lands
// about 28 frames on, as many steps of 0.04 back, exactly on the ground again; then it stands
// (the stick was let go in the air).
TEST(DemoMoves, UpAndBackJumpsBackAndLandsOnTheGround) {
  const Frames jump = play(",8000-8100:UP,8000-8100:LEFT", {440, 470});
  const auto [pad, computer] = demo_memory::battle_fighters(jump.at[0]);
  ASSERT_TRUE(pad != 0 && computer != 0);
  EXPECT_GT(y_of(jump.at[0], pad), 0.6f);
  EXPECT_LT(x_of(jump.at[0], pad), kPadStart);
  EXPECT_EQ(y_of(jump.at[1], pad), 0.0f);
  EXPECT_NEAR(x_of(jump.at[1], pad), kPadStart - 28 * 0.04f, 0.09f);
}

}  // namespace
