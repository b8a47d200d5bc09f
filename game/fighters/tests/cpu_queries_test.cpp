// The behaviour scripts' questions: state and value queries with their registers, gates,
// height gates, the facing geometry, the awareness lists, the move table and the enemies.
#include <gtest/gtest.h>

#include <cmath>

#include "cpu_guest.h"

namespace fighters_test {
namespace {

constexpr u32 kThread = symbols::sym_cpu_thread;

struct Queries {
  CpuGuest c;
  Queries() {
    c.create(0);
    c.aim(0, 1);
    c.aim(1, 0);
  }
  int32_t state(u32 query, u32 subject) {
    return static_cast<int32_t>(c.call(symbols::sym_CpuQueryState, {c.fighter(0), query, subject, kThread}));
  }
  int32_t value(u32 query, int32_t a, u32 subject) {
    return static_cast<int32_t>(c.call(symbols::sym_CpuQueryValue, {c.fighter(0), query, static_cast<u32>(a), subject, kThread}));
  }
  u32 reg(u32 n) { return c.g.load(kThread + 4 * n); }
  void place(int i, float x, float y, float z) {
    c.g.store(c.fighter(i) + 1280, bits(x));
    c.g.store(c.fighter(i) + 1284, bits(y));
    c.g.store(c.fighter(i) + 1288, bits(z));
  }
};

TEST(CpuQueries, StateAndValueQueriesAnswerForTheSubject) {
  Queries q;
  q.c.set_word(0, 532, 0x8);        // the CPU fighter airborne
  q.c.set_word(1, 532, 0x102000);   // the opponent attacking and being hit
  q.c.set_word(1, 540, 0x40000);
  q.c.g.store(q.c.fighter(1) + 1512, 14);
  q.c.g.store(q.c.fighter(1) + 3268, 0x4);  // its window has ended
  struct Row {
    u32 query, subject;
    int32_t answer;
  };
  const Row rows[] = {{3, 0, 0}, {3, 1, 1}, {4, 0, 0x8}, {7, 1, 0x100000}, {14, 1, 1}, {14, 0, 0},
                      {15, 1, 0x2000}, {16, 1, 0}, {18, 1, 1}, {18, 0, 0}, {28, 1, 0x40000}, {47, 0, 1},
                      {47, 1, 0}, {0, 1, 1}, {0, 0, 1}, {9, 1, 0}, {200, 0, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(q.state(r.query, r.subject), r.answer) << "query " << r.query << " subject " << r.subject;
    EXPECT_EQ(q.reg(19), static_cast<u32>(r.answer));
    EXPECT_EQ(q.reg(21), static_cast<u32>(r.answer));
  }
  // Query 42 measures the distance into the record before comparing it with the reach (2.0).
  q.place(1, 3.0f, 0.0f, 0.0f);
  EXPECT_EQ(q.state(42, 1), 1);
  EXPECT_EQ(q.c.g.real(q.c.state(0) + 336 + 40), 3.0f);
  q.place(1, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(q.state(42, 1), -1);
  q.c.g.store(q.c.fighter(1) + 16, 31);
  q.place(1, 2.5f, 0.0f, 0.0f);
  EXPECT_EQ(q.state(42, 1), 0);  // character 31 reaches 2.5
  // Value queries: register 21 only.
  q.c.g.store(symbols::sym_cpu_thread + 4 * 19, 0xABCD);
  EXPECT_EQ(q.value(43, 50, 0), -50);
  q.place(1, 2.5f, 1.25f, 0.0f);
  EXPECT_EQ(q.value(43, 25, 1), 100);
  EXPECT_EQ(q.value(42, 50, 1), 200);   // reach 250 less 50
  EXPECT_EQ(q.value(80, 31, 1), 1);
  EXPECT_EQ(q.value(90, 14, 1), 1);
  EXPECT_EQ(q.value(16, 3, 0), -1);     // not attacking
  EXPECT_EQ(q.value(100, 31, 1), 0);    // the query whose comparison is never used
  EXPECT_EQ(q.value(83, 1, 1), 0);
  EXPECT_EQ(q.reg(21), 0u);
  EXPECT_EQ(q.reg(19), 0xABCDu);
  // Without an opponent every query answers 0.
  q.c.g.store(q.c.fighter(0) + 11372, 0);
  EXPECT_EQ(q.state(3, 0), 0);
  EXPECT_EQ(q.value(43, -7, 0), 0);
}

TEST(CpuQueries, GatesHoldCountReleaseAndReset) {
  Queries q;
  const auto gate = [&](u32 query, u32 subject) {
    return q.c.call(symbols::sym_CpuGateState, {q.c.fighter(0), query, subject});
  };
  q.c.set_word(1, 532, 0x2000);
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_EQ(gate(15, 1), 0u);  // the opponent attacks: hold
    EXPECT_EQ(q.c.s16(0, kCpuStep), static_cast<uint16_t>(frame));
  }
  EXPECT_EQ(gate(15, 0), 2u);  // the fighter itself does not: go on, counter reset
  EXPECT_EQ(q.c.s16(0, kCpuStep), 0u);
  EXPECT_EQ(gate(12345, 0), 2u);
  q.c.set_s16(0, kCpuStep, 30001);
  EXPECT_EQ(gate(15, 1), 1u);  // released after 30001 frames
  EXPECT_EQ(q.c.s16(0, kCpuStep), 0u);
  // Gate 54: 1 for a fighter on the ground (+532 0x1 without 0x8) or landed (+560 0x8).
  q.c.set_word(0, 532, 0x1);
  EXPECT_EQ(gate(54, 0), 1u);
  q.c.set_word(0, 532, 0x9);
  EXPECT_EQ(gate(54, 0), 0u);
  // Value gate 91: the opponent's start delay at most a.
  q.c.g.store(q.c.fighter(1) + 3272, bits(4.0f));
  EXPECT_EQ(q.c.call(symbols::sym_CpuGateValue, {q.c.fighter(0), 91, 4, 1}), 1u);
  EXPECT_EQ(q.c.call(symbols::sym_CpuGateValue, {q.c.fighter(0), 91, 3, 1}), 0u);
}

TEST(CpuQueries, HeightGatesCompareTheBodyNodeWithTheLimit) {
  Queries q;
  q.c.call(symbols::sym_cpu_body_node, {q.c.fighter(0), 0, 0, 150, 0});  // node 3 at y 1.5
  const auto gate = [&](u32 which, u32 kind, int32_t x) {
    return q.c.call(symbols::sym_cpu_hundredths, {which, q.c.fighter(0), kind, static_cast<u32>(x)});
  };
  EXPECT_EQ(gate(0, 1, 100), 1u);  // not airborne: no condition
  q.c.set_word(0, 540, 0x4);
  EXPECT_EQ(gate(0, 1, 149), 0u);
  EXPECT_EQ(gate(0, 1, 150), 1u);
  q.c.set_word(0, 532, 0x20);
  EXPECT_EQ(gate(0, 2, 151), 0u);
  EXPECT_EQ(gate(0, 2, 150), 1u);
  EXPECT_EQ(gate(0, 3, 149), 0u);
  // The opponent test and the height difference (own y less the opponent's).
  q.place(1, 0.0f, 0.5f, 0.0f);
  EXPECT_EQ(gate(1, 0, 0), 1u);  // the opponent is not airborne
  q.c.set_word(1, 532, 0x8);
  EXPECT_EQ(gate(1, 0, -50), 1u);  // x at most the difference
  EXPECT_EQ(gate(1, 0, -40), 0u);
  EXPECT_EQ(gate(1, 1, -40), 1u);  // the flag turns the test around
  EXPECT_EQ(gate(1, 1, -60), 0u);
  EXPECT_EQ(static_cast<int32_t>(gate(2, 0, 40)), 1);  // -0.5 below -0.4
  EXPECT_EQ(q.c.g.real(kThread + 4 * 19), -0.5f);
  EXPECT_EQ(gate(2, 0, 60), 0u);
}

TEST(CpuQueries, FacingGeometry) {
  Queries q;
  q.c.call(symbols::sym_cpu_body_node, {q.c.fighter(0), q.c.fighter(1), 0, 0, 0});
  // Fighter 0 at the origin; the opponent's model 2 units along +z, turned by `yaw`. The angle
  // of a vector is taken of (x, -z), so the line from the fighter to the opponent is 0x8000.
  struct Case {
    int32_t yaw, relative;
    int32_t sign;  // CpuSideSign with flag 0 (B = the opponent)
  };
  const Case cases[] = {{0, -0x8000, 0}, {0x8000, 0, 0}, {0x2000, 0x6000, 1}, {-0x2000, -0x6000, -1}};
  for (const Case& k : cases) {
    q.c.call(symbols::sym_cpu_model_pose, {1, 0, 200, static_cast<u32>(k.yaw)});
    const int32_t relative = static_cast<int16_t>(q.c.call(symbols::sym_CpuRelativeYaw, {q.c.fighter(0), 0}));
    EXPECT_EQ(relative, k.relative) << k.yaw;
    EXPECT_EQ(static_cast<int32_t>(q.c.call(symbols::sym_CpuSideSign, {q.c.fighter(0), 0})), k.sign) << k.yaw;
  }
  // The mirror bit of the subject flips the side.
  q.c.call(symbols::sym_cpu_model_pose, {1, 0, 200, 0x2000});
  q.c.set_word(0, 528, 0x200000);
  EXPECT_EQ(static_cast<int32_t>(q.c.call(symbols::sym_CpuSideSign, {q.c.fighter(0), 0})), -1);
  // Relative yaw 135 degrees against 30 and 150.
  q.c.set_word(0, 528, 0);
  EXPECT_EQ(static_cast<int32_t>(q.c.call(symbols::sym_CpuRelativeYawCompare, {q.c.fighter(0), 30, 0})), 1);
  EXPECT_EQ(static_cast<int32_t>(q.c.call(symbols::sym_CpuRelativeYawCompare, {q.c.fighter(0), 150, 0})), -1);
  // Root side: the root to the -x side of the origin answers -1.
  q.c.call(symbols::sym_cpu_model_pose, {0, static_cast<u32>(-100), 0, 0});
  EXPECT_EQ(static_cast<int32_t>(q.c.call(symbols::sym_CpuRootSide, {q.c.fighter(0), 0})), -1);
  q.c.call(symbols::sym_cpu_model_pose, {0, 100, 0, 0});
  EXPECT_EQ(static_cast<int32_t>(q.c.call(symbols::sym_CpuRootSide, {q.c.fighter(0), 0})), 0);
  // Angle within: the opponent facing +z (facing 0) from (0, 0, 2) sees the fighter behind it
  // (180 degrees); turned by 180 the fighter lies straight ahead. One point counts as 0.
  q.place(1, 0.0f, 0.0f, 2.0f);
  const auto within = [&](int32_t a, int32_t b) {
    return q.c.call(symbols::sym_CpuAngleWithin, {q.c.fighter(0), static_cast<u32>(a), static_cast<u32>(b), 0});
  };
  EXPECT_EQ(within(0, 170), 0u);
  EXPECT_EQ(within(180, 1), 1u);  // the dot's rounding past -1 is clamped
  EXPECT_EQ(within(90, 91), 1u);
  EXPECT_EQ(within(90, 89), 0u);
  q.place(1, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(within(77, 1), 1u);
  EXPECT_EQ(within(77, 0), 0u);
  // Point toward: coincident fighters give the first position.
  q.place(0, 1.0f, 2.0f, 3.0f);
  q.place(1, 1.0f, 2.0f, 3.0f);
  q.c.call(symbols::sym_cpu_float_answer, {2, q.c.fighter(0), q.c.fighter(1), 100});
  EXPECT_EQ(q.c.g.real(symbols::sym_cpu_out), 1.0f);
  EXPECT_EQ(q.c.g.real(symbols::sym_cpu_out + 8), 3.0f);
  q.place(1, 1.0f, 2.0f, 7.0f);
  q.c.call(symbols::sym_cpu_float_answer, {2, q.c.fighter(0), q.c.fighter(1), 150});
  EXPECT_FLOAT_EQ(q.c.g.real(symbols::sym_cpu_out + 8), 4.5f);
}

// Four fighters linked into their teams (0 and 2 on team 0), every one with an awareness
// record made after the object table.
struct Aware {
  CpuGuest c;
  Aware() {
    for (int i = 0; i < 4; ++i) {
      c.g.call(symbols::sym_ChrSlotRegister, {c.fighter(i)});
      c.link_team(i);
    }
    c.g.store(c.fighter(0) + 11108, 1);
    c.call(symbols::sym_CpuAssignStates, {});
  }
  u32 record(int i) { return c.word(i, 11120); }
  u32 list(int i, u32 n) { return c.g.load(record(i) + 4 * n); }
  std::vector<u32> objects(int i, u32 n) {
    std::vector<u32> out;
    for (u32 node = list(i, n); node != 0; node = c.g.load(node + 8)) out.push_back(c.g.load(node + 12));
    return out;
  }
};

TEST(CpuAwareness, ListsFillInTeamOrderAndUpdateNewestFirst) {
  Aware a;
  for (int i = 0; i < 4; ++i) ASSERT_NE(a.c.call(symbols::sym_CpuAwarenessCreate, {a.c.fighter(i)}), 0u);
  EXPECT_EQ(a.objects(0, 0), (std::vector<u32>{a.c.fighter(2)}));
  EXPECT_EQ(a.objects(0, 1), (std::vector<u32>{a.c.fighter(1), a.c.fighter(3)}));
  // Enemies 1 and 3 near (within 3) and free; 3 guarding; 1 attacking the fighter.
  FighterObject e1 = a.c.read(1), e3 = a.c.read(3);
  e1.position[0] = 1.0f, e3.position[0] = -2.0f;
  e1.status[kFighterStatus532] = 0x2000;
  e1.target = a.c.fighter(0);
  e3.status[kFighterStatus532] = 0x20000;
  a.c.write(1, e1);
  a.c.write(3, e3);
  a.c.call(symbols::sym_CpuAwarenessUpdate, {a.c.fighter(0)});
  EXPECT_EQ(a.objects(0, 2), (std::vector<u32>{a.c.fighter(3), a.c.fighter(1)}));
  EXPECT_EQ(a.objects(0, 3), (std::vector<u32>{a.c.fighter(3), a.c.fighter(1)}));
  EXPECT_EQ(a.objects(0, 4), (std::vector<u32>{a.c.fighter(3)}));
  EXPECT_EQ(a.objects(0, 6), (std::vector<u32>{a.c.fighter(1)}));
  EXPECT_TRUE(a.objects(0, 5).empty());
  EXPECT_TRUE(a.objects(0, 11).empty());
  EXPECT_EQ(a.c.g.real(a.record(0) + 56 + 24 * 1 + 20), 1.0f);
  EXPECT_EQ(a.c.g.real(a.record(0) + 56 + 24 * 3 + 8), -1.0f);  // unit direction x
  // Nearest, farthest and count; a list outside 0-13 answers nothing.
  EXPECT_EQ(a.c.call(symbols::sym_CpuListNearest, {a.c.fighter(0), 2, kThread}), a.c.fighter(1));
  EXPECT_EQ(a.c.call(symbols::sym_CpuListFarthest, {a.c.fighter(0), 2, kThread}), a.c.fighter(3));
  EXPECT_EQ(a.c.g.load(kThread + 4 * 19), a.c.fighter(3));
  EXPECT_EQ(a.c.call(symbols::sym_CpuListCount, {a.c.fighter(0), 2, kThread}), 2u);
  for (u32 bad : {14u, 0xFFFFFFFFu, 400u}) {
    EXPECT_EQ(a.c.call(symbols::sym_CpuListCount, {a.c.fighter(0), bad, kThread}), 0u);
    EXPECT_EQ(a.c.call(symbols::sym_CpuListNearest, {a.c.fighter(0), bad, kThread}), 0u);
  }
  // Made again, a record gives its old nodes and block back first.
  const u32 nodes = a.c.call(symbols::sym_nodes_in_use, {}), blocks = a.c.call(symbols::sym_heap_used_blocks, {});
  for (int again = 0; again < 50; ++again) a.c.call(symbols::sym_CpuAwarenessCreate, {a.c.fighter(0)});
  EXPECT_EQ(a.c.call(symbols::sym_heap_used_blocks, {}), blocks);
  EXPECT_EQ(a.c.call(symbols::sym_nodes_in_use, {}), nodes - 6);  // the update's six nodes given back
}

TEST(CpuAwareness, OnlyShotsThatWillPassWithinTwoUnitsAreIncoming) {
  struct Case {
    float x, dx;  // the shot on the x axis and its step a frame
    bool incoming;
  };
  const Case cases[] = {{4.9f, 0.5f, false}, {4.9f, -0.35f, true}, {4.9f, -0.3f, false}, {5.1f, -1.0f, false},
                        {1.0f, 0.0f, true}};
  // A shot record linked by hand, and a shot made from the shot pool into the owner's list.
  for (const Case& k : cases) {
    for (const bool pooled : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.x << " moving " << k.dx << (pooled ? ", from the pool" : ""));
      Aware a;
      a.c.call(symbols::sym_CpuAwarenessCreate, {a.c.fighter(0)});
      const u32 shot = pooled ? a.c.call(symbols::sym_cpu_pool_shot, {a.c.fighter(1)}) : symbols::sym_cpu_shots;
      ASSERT_NE(shot, 0u);
      a.c.g.store(shot + 1012, bits(k.x));
      a.c.g.store(shot + 1048, bits(k.dx >= 0.0f ? 1.0f : -1.0f));
      a.c.g.store(shot + 1060, bits(std::fabs(k.dx)));
      if (!pooled) a.c.call(symbols::sym_cpu_link_shot, {a.c.fighter(1), shot});
      a.c.call(symbols::sym_CpuAwarenessUpdate, {a.c.fighter(0)});
      EXPECT_EQ(a.objects(0, 13), k.incoming ? std::vector<u32>{shot} : std::vector<u32>{});
      EXPECT_EQ(a.c.call(symbols::sym_CpuHasShots, {a.c.fighter(1)}), 1u);
      // An incoming shot makes the threat check answer 1 and hold for 5 frames.
      EXPECT_EQ(a.c.call(symbols::sym_CpuThreatCheck, {a.c.fighter(0), kThread}), k.incoming ? 1u : 0u);
      if (k.incoming) {
        EXPECT_EQ(a.c.g.load(a.record(0) + 344), 5u);
      }
    }
  }
}

TEST(CpuAwareness, MoveTablesPickTheFastestReachingMoveAndThePunisher) {
  Aware a;
  a.c.call(symbols::sym_CpuAwarenessCreate, {a.c.fighter(0)});
  FighterObject e1 = a.c.read(1);
  e1.position[0] = 1.5f;
  a.c.write(1, e1);
  a.c.call(symbols::sym_CpuAwarenessUpdate, {a.c.fighter(0)});
  // Fighter 0's table at cpu_out: entries of actions 128-273; fighter 1's in cpu_words.
  const u32 table = symbols::sym_cpu_out;
  const auto entry = [&](u32 base, int32_t action, int32_t w4, float reach) {
    const u32 e = base + 24 * static_cast<u32>(action - 128);
    for (u32 w = 0; w < 24; w += 4) a.c.g.store(e + w, static_cast<u32>(action + w));
    a.c.g.store(e + 16, static_cast<u32>(w4));
    a.c.g.store(e + 20, bits(reach));
  };
  for (int32_t action = 128; action < 280; ++action) entry(table, action, 50, 0.0f);
  a.c.call(symbols::sym_CpuSetMoveTable, {a.c.fighter(0), table});
  const auto best = [&] { return static_cast<int32_t>(a.c.call(symbols::sym_CpuBestOfSix, {a.c.fighter(0), a.c.fighter(1), kThread})); };
  EXPECT_EQ(best(), -1);
  entry(table, 145, 30, 2.0f);
  EXPECT_EQ(best(), 3);
  entry(table, 130, 12, 1.6f);
  entry(table, 129, 12, 1.7f);
  EXPECT_EQ(best(), 2);  // the smaller word +16; the first of equals in the order 128, 144, 129, 145, 130, 146
  EXPECT_EQ(a.c.call(symbols::sym_CpuMoveWord, {a.c.fighter(0), 129, 4, kThread}), 12u);
  EXPECT_EQ(a.c.call(symbols::sym_CpuMoveWord, {a.c.fighter(0), 129, 0, kThread}), 129u);
  EXPECT_EQ(a.c.call(symbols::sym_CpuMoveWord, {a.c.fighter(0), 176, 0, kThread}), 0u);
  EXPECT_EQ(a.c.call(symbols::sym_CpuMoveWord, {a.c.fighter(0), 127, 0, kThread}), 0u);
  // The punisher: the opponent in move 140 with its start 6 frames away (b = 5).
  const u32 other = symbols::sym_cpu_words - 24 * 12;  // only action 140's entry is read
  a.c.call(symbols::sym_CpuSetMoveTable, {a.c.fighter(1), other});
  a.c.g.store(a.c.fighter(1) + 1512, 140);
  a.c.g.store(a.c.fighter(1) + 3272, bits(6.0f));
  const auto punish = [&] { return static_cast<int32_t>(a.c.call(symbols::sym_CpuPunishClass, {a.c.fighter(0), a.c.fighter(1), kThread})); };
  EXPECT_EQ(punish(), -1);
  entry(table, 272, 4, 1.4f);  // fast enough, reaches 1.5 - 0.2
  EXPECT_EQ(punish(), 1);
  entry(table, 257, 5, 2.0f);  // not faster than b
  EXPECT_EQ(punish(), 1);
  entry(table, 256, 3, 2.0f);
  EXPECT_EQ(punish(), 0);
  a.c.g.store(a.c.fighter(1) + 3272, bits(0.5f));
  EXPECT_EQ(punish(), -1);
}

TEST(CpuAwareness, EnemiesAreCountedOrMinusOne) {
  Aware a;
  EXPECT_EQ(a.c.call(symbols::sym_CpuCountEnemies, {a.c.fighter(0)}), 2u);
  a.c.set_word(1, 528, 0x1000);
  EXPECT_EQ(a.c.call(symbols::sym_CpuCountEnemies, {a.c.fighter(0)}), 1u);
  a.c.set_word(3, 528, 0x1000);
  EXPECT_EQ(a.c.call(symbols::sym_CpuCountEnemies, {a.c.fighter(0)}), static_cast<u32>(-1));
}

}  // namespace
}  // namespace fighters_test
