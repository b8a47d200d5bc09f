// The stage spark of a melee attack: where a level 1 or 2 attack that may touch the stage meets
// the ground or sweeps into a wall, the stage-spark effect is placed (the effect's place and
// direction vectors); the rules that keep it off, a wall whose triangles refuse sparks, and the
// melee pass striking it first.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "floor_and_wall.h"

namespace battle_test {
namespace {

constexpr u32 kStageEffect = 260, kStageSound = 276;
constexpr u32 kTouchesStage = 0x21, kNoSpark = 0x8000000;
constexpr u32 kPlace = 0x3C8, kDirection = 0x3D8;  // the effect message's vectors 0 and 1

struct Spark {
  BattleGuest g;
  u32 a;
  FloorAndWall stage{g};
  Spark(float x, float y) {
    a = g.add(0, 0);
    g.store(a + kMaxLife, 1000);
    for (u32 i = 0; i < 16; ++i) g.storef(a + kBodyMatrix + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    g.storef(a + kBodyMatrix + 48, x);
    g.storef(a + kBodyMatrix + 52, y);
    g.call(symbols::sym_melee_arm_volume, {a, bits(0.3f), 1});  // a capsule 0.2 along x
    stage_rules(kTouchesStage, 1);
    g.store(a + kSet + kStageEffect, 5000);
    g.store(a + kSet + kStageSound, 0xFFFFFFFFu);
    for (u32 i = 0; i < 8; ++i) g.storef(vector(kPlace) + 4 * i, -99.0f);
  }
  void stage_rules(u32 bits, u32 level) {
    g.store(a + kSet, (g.load(a + kSet) & ~0x27u) | bits);
    g.store(a + kSet + kLevel, level);
  }
  static u32 vector(u32 at) { return symbols::sym_GameSysWork + at; }
  bool sparked() { return g.real(vector(kPlace)) != -99.0f; }
  float place(u32 i) { return g.real(vector(kPlace) + 4 * i); }
  float direction(u32 i) { return g.real(vector(kDirection) + 4 * i); }
  void spark() { g.call(symbols::sym_BtlSetStageSpark, {a}); }
};

TEST(StageSpark, AnAttackOnTheGroundSparksWhereItsCapsuleMeetsIt) {
  Spark t(0.0f, 0.3f);
  t.spark();
  ASSERT_TRUE(t.sparked());
  EXPECT_FLOAT_EQ(t.place(0), 0.2f) << "below the capsule's second end";
  EXPECT_FLOAT_EQ(t.place(1), 0.0f);
  EXPECT_FLOAT_EQ(t.place(2), 0.0f);
  EXPECT_NEAR(t.direction(0), 1.0f, 1e-6) << "along the capsule, its height turned over";
}

TEST(StageSpark, OnlyALevelOneOrTwoAttackThatMayTouchTheStageAndAnActiveFighter) {
  struct Case {
    const char* name;
    u32 bits, level, word_552;
    bool sparks;
  };
  const Case cases[] = {{"level 1", kTouchesStage, 1, 0, true},  {"level 2", 0x24, 2, 0, true},
                        {"level 0", kTouchesStage, 0, 0, false}, {"level 3", kTouchesStage, 3, 0, false},
                        {"without 0x20", 0x1, 1, 0, false},      {"without a bit of 0x7", 0x20, 1, 0, false},
                        {"+552 0x1", kTouchesStage, 1, 0x1, false}};
  for (const Case& c : cases) {
    Spark t(0.0f, 0.3f);
    t.stage_rules(c.bits, c.level);
    t.g.store(t.a + k552, c.word_552);
    t.spark();
    EXPECT_EQ(t.sparked(), c.sparks) << c.name;
  }
  Spark high(0.0f, 1.5f);
  high.spark();
  EXPECT_FALSE(high.sparked()) << "out of reach of the ground and the wall";
}

TEST(StageSpark, AWallTheSweepMeetsSparksUnlessItsTrianglesRefuse) {
  Spark t(1.9f, 2.0f);
  t.spark();
  ASSERT_TRUE(t.sparked());
  EXPECT_GE(t.place(0), 1.6f);
  EXPECT_LE(t.place(0), 2.1f);
  EXPECT_NEAR(t.place(1), 2.0f, 1e-5);
  EXPECT_NEAR(std::fabs(t.direction(0)), 1.0f, 1e-6) << "the wall's normal: the capsule's end is within its radius";
  EXPECT_NEAR(t.direction(1), 0.0f, 1e-6);

  Spark refused(1.9f, 2.0f);
  refused.stage.mark_wall(kNoSpark);
  refused.spark();
  EXPECT_FALSE(refused.sparked());
}

TEST(StageSpark, TheMeleePassStrikesItFirst) {
  Spark t(0.0f, 0.3f);
  t.g.call(symbols::sym_BtlMeleePass, {t.a});
  EXPECT_TRUE(t.sparked());
}

}  // namespace
}  // namespace battle_test
