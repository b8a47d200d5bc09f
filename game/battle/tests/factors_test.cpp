// The character factors, the movement and jump factors and the motion speed.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Checks the factors that scale a fighter's attack, defense, movement, jump and motion speed.
// Factors builds a fighter with a parameter set and a motion record in scratch memory, and its
// helpers ask the guest for one factor at a time. The tests then vary the kind, the action, the
// flags or the set and compare the number; the motion speed test applies the speed first and reads
// the rate after it.
constexpr u32 kMotionRecord = 92, kBonus = 724;

// A fighter whose current parameter set is at kScratch (attack, defense, speed, second speed)
// and whose motion record (time step at +12) follows it.
struct Factors {
  BattleGuest g;
  u32 f, set = BattleGuest::kScratch, motion = BattleGuest::kScratch + 0x100;
  Factors(float attack, float defense, float speed, float second) {
    f = g.add(0, 0);
    g.store(set, 1000);
    g.storef(set + 8, attack);
    g.storef(set + 12, defense);
    g.storef(set + 16, speed);
    g.storef(set + 20, second);
    g.store(f + kParamSet, set);
    g.storef(f + 720, 1.0f);
    g.store(f + kMotionRecord, motion);
    // A step of 1/60 is the one that rate() reads as 1.0, the starting point of the motion speed
    // checks.
    g.storef(motion + 12, 1.0f / 60.0f);
  }
  // The guest call hands back a 32-bit word, so the float travels as its bit pattern; a plain
  // conversion would turn the pattern into a huge number.
  float factor(u32 kind) { return std::bit_cast<float>(g.call(symbols::sym_char_factor_bits, {f, kind})); }
  float move(float x) { return std::bit_cast<float>(g.call(symbols::sym_move_speed_bits, {f, bits(x)})); }
  float rate() { return std::bit_cast<float>(g.call(symbols::sym_motion_rate_bits, {f})); }
};

TEST(Factors, CharacterFactorsByKind) {
  Factors t(1.1f, 0.9f, 0.9f, 1.5f);
  t.g.storef(t.f + kBonus, 0.2f);
  // 1.1 from the set plus the bonus 0.2.
  EXPECT_FLOAT_EQ(t.factor(0), 1.3f) << "attack and its bonus";
  EXPECT_FLOAT_EQ(t.factor(1), 1.3f);
  EXPECT_FLOAT_EQ(t.factor(2), 0.9f);
  EXPECT_FLOAT_EQ(t.factor(3), 1.0f) << "a speed below 1 is ignored";
  EXPECT_FLOAT_EQ(t.factor(4), 1.2f) << "the second speed stops at 1.2";
  EXPECT_FLOAT_EQ(t.factor(7), 1.0f);
  // Stored last, because the same attack and bonus that gave 1.3 above must now give 1.0.
  t.g.store(t.g.battle(12), 1);
  EXPECT_FLOAT_EQ(t.factor(0), 1.0f) << "game mode 1";
}

TEST(Factors, MovementFactorIsClampedForMovementActionsOnly) {
  Factors t(1.0f, 1.0f, 1.0f, 1.0f);
  struct Case {
    u32 action;
    float x, want;
  };
  // The factor is held between 0.2 and 5.0, and a negative one also ends at 0.2. Values inside the
  // range, 1.5 and 0.7, pass unchanged.
  for (const Case& c : {Case{1, 0.1f, 0.2f}, Case{6, -3.0f, 0.2f}, Case{2, 7.0f, 5.0f}, Case{5, 1.5f, 1.5f},
                        Case{4, 7.0f, 5.0f}, Case{4, 0.7f, 0.7f}}) {
    t.g.store(t.f + kAction, c.action);
    EXPECT_FLOAT_EQ(t.move(c.x), c.want) << "action " << c.action << " x " << c.x;
  }
}

TEST(Factors, MotionSpeedUsesTheSpeedFactorsAndNeverTheFasterMovement) {
  struct Case {
    const char* name;
    float speed, second;
    u32 action;
    float rate;
  };
  const Case cases[] = {
      {"a slow set plays at normal speed", 0.9f, 1.0f, 30, 1.0f},
      {"a fast set", 1.5f, 1.0f, 30, 1.5f},
      {"from action 144 the second speed", 1.5f, 1.1f, 144, 1.1f},
      {"a walk is not sped up by its movement factor", 1.5f, 1.0f, 1, 1.5f},
  };
  for (const Case& c : cases) {
    Factors t(1.0f, 1.0f, c.speed, c.second);
    t.g.store(t.f + kAction, c.action);
    // Read before the speed is applied, so the rate afterwards is known to come from that one
    // call.
    EXPECT_FLOAT_EQ(t.rate(), 1.0f);
    t.g.call(symbols::sym_BtlApplyMotionSpeed, {t.f});
    EXPECT_NEAR(t.rate(), c.rate, 1e-5f) << c.name;
  }
  Factors held(1.0f, 1.0f, 1.5f, 1.0f);
  // The speed 1.5 would raise the rate if this bit did not hold it, so 1.0 is not just the result
  // of a normal set.
  held.g.store(held.g.fighter(0) + k532, 0x8000);
  held.g.call(symbols::sym_BtlApplyMotionSpeed, {held.f});
  EXPECT_FLOAT_EQ(held.rate(), 1.0f) << "+532 0x8000 keeps the motion's step";
}

TEST(Factors, JumpFactorForTheJumpActions) {
  Factors t(1.0f, 1.0f, 1.0f, 1.0f);
  const auto jump = [&](u32 flags, float x) {
    return std::bit_cast<float>(t.g.call(symbols::sym_jump_factor_bits, {t.f, flags, bits(x)}));
  };
  t.g.store(t.f + kAction, 3);
  EXPECT_FLOAT_EQ(jump(0, 0.8f), 0.8f) << "not a jump";
  t.g.store(t.f + kAction, 9);
  EXPECT_FLOAT_EQ(jump(0, 0.8f), 0.8f) << "no attachment or stat modifier";
  // The same action with the same 0.8 passed unchanged without the flag, so the flag alone brings
  // it down to 0.375.
  EXPECT_FLOAT_EQ(jump(0x4, 0.8f), 0.375f) << "flag 0x4 caps it";
}

}  // namespace
}  // namespace battle_test
