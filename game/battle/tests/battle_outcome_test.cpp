// The battle's outcome code over scenes, modes and marks, the won and lost stages of the
// stage run with their unlocks and grades, and the stage records.
#include <gtest/gtest.h>

#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kMarks = 44, kStageObject = 52, kTicks = 108 + 12, kScene108 = 108, kStageFlags = 116;
constexpr u32 kWon = 0x200, kLost = 0x100, kGaveUp = 0x20;
constexpr u32 kUnlockBytes = 0x2D9C, kUnlockCount = 107;
constexpr u32 kStageRecordBytes = 60;
constexpr int32_t kSame = -1;

u32 save(u32 offset) { return symbols::sym_GameSave + offset; }
// Rows are 60 bytes, so byte 57 of stage 5 lies 357 bytes into the table. The sub-mode 1 cases
// fill this table; the step for sub-mode 2 is stored in GdModeTable1.
u32 stage_record(u32 n, u32 offset) { return symbols::sym_GdModeTable0 + kStageRecordBytes * n + offset; }

// The case loops make a new guest for each row, so flags, unlocks and indices that a call changes
// do not leak into the next row.
struct OutcomeGuest : BattleGuest {
  void store8(u32 at, u32 v) { guest().runtime().memory.store8(at, static_cast<kelprun::u8>(v)); }
  void store16(u32 at, u32 v) { guest().runtime().memory.store16(at, static_cast<kelprun::u16>(v)); }
  u32 load8(u32 at) { return guest().runtime().memory.load8(at); }
  void all_unlocked() {
    for (u32 i = 0; i < kUnlockCount; ++i) store8(save(kUnlockBytes + i), 0xFF);
  }
  // A count in the options that makes unlock 4 due.
  void reward_due() { store(symbols::sym_GameOptions + 0x1A14, 1); }
  bool unlocked(u32 id) { return call(symbols::sym_ProgTestUnlock, {id}) != 0; }
  u32 code() { return call(symbols::sym_BtlOutcomeCode, {}); }
};

struct OutcomeCase {
  const char* name;
  u32 scene, mode, sub_mode, flags, round_flags;
  bool all_given;
  u32 code;
  bool reported;
  u32 flags_after;
  int32_t side_states;  // both sides' state after, kSame for the 3 they started in
};

TEST(BattleOutcome, CodesByScenesModesAndMarks) {
  // Where both marks are set the won one takes precedence: scene 17 answers 6 and scene 23 answers
  // 1. Both clear the won mark and leave the lost one, while mode 6 answers 2 and keeps both.
  const OutcomeCase cases[] = {
      {"scene 18", 18, 6, 0, kWon, 0, false, 0, false, kWon, kSame},
      {"scene 13", 13, 6, 0, kLost, 0, false, 0, false, kLost, kSame},
      {"an unknown scene", 99, 6, 0, 0, 0, false, 0, false, 0, kSame},
      {"scene 10 in mode 3", 10, 3, 0, 0, 0, false, 2, false, 0, kSame},
      {"scene 10 elsewhere", 10, 6, 0, 0, 0, false, 0, false, 0, 0},
      {"scene 6, every reward given", 6, 6, 0, 0, 0, true, 1, true, 0, kSame},
      {"scene 6, rewards due", 6, 6, 0, 0, 0, false, 1, false, 0, kSame},
      {"scene 17 won", 17, 6, 0, kWon | kLost, 0, false, 6, false, kLost, kSame},
      {"scene 23 won", 23, 6, 0, kWon | kLost, 0, false, 1, false, kLost, kSame},
      {"scene 23 lost", 23, 6, 0, kLost, 0, false, 2, false, 0, kSame},
      {"mode 0", 12, 0, 0, kWon, 0, false, 0, false, kWon, kSame},
      {"mode 9", 12, 9, 0, kWon, 0, false, 0, false, kWon, kSame},
      {"mode 1, first win round", 12, 1, 0, 0, 0, false, 10, false, 0, kSame},
      {"mode 1, later", 12, 1, 0, 0, 0x4, false, 1, false, 0, kSame},
      {"mode 11", 12, 11, 0, 0, 0x4, false, 10, false, 0, kSame},
      {"mode 2.2 won", 12, 2, 2, kWon, 0, false, 4, true, kWon, kSame},
      {"mode 2.2 lost", 12, 2, 2, kLost, 0, false, 13, true, kLost, kSame},
      {"mode 2.2 on", 12, 2, 2, 0, 0, false, 0, false, 0, kSame},
      {"mode 2.1 won", 12, 2, 1, kWon, 0, false, 4, true, kWon, kSame},
      {"mode 2.3", 12, 2, 3, kWon, 0, false, 0, false, kWon, kSame},
      {"mode 4 won", 12, 4, 0, kWon | 0x00800000, 0, false, 2, false, kWon, kSame},
      {"mode 4 lost", 12, 4, 0, kLost, 0, false, 3, true, kLost, 0},
      {"mode 4 given up, every reward given", 12, 4, 0, 0, kGaveUp, true, 3, true, 0, 0},
      {"mode 4 given up, rewards due", 12, 4, 0, 0, kGaveUp, false, 6, true, 0, kSame},
      {"mode 5 won", 12, 5, 1, kWon | 0x40000000, 0, false, 2, true, kWon, kSame},
      {"mode 5 lost", 12, 5, 1, kLost | 0x40000000, 0, false, 3, true, kLost, 0},
      {"mode 5.3 given up", 12, 5, 3, 0x40000000, kGaveUp, false, 3, true, 0, kSame},
      {"mode 5.2 given up", 12, 5, 2, 0x40000000, kGaveUp, false, 5, true, 0, kSame},
      {"mode 5.0 given up", 12, 5, 0, 0x40000000, kGaveUp, false, 0, true, 0, kSame},
      {"mode 6 won", 12, 6, 0, kWon | kLost, 0, false, 2, false, kWon | kLost, 1},
      {"mode 7 lost", 12, 7, 0, kLost, 0, false, 3, false, kLost, 0},
      {"mode 8, sub-mode bit 2", 12, 8, 2, 0, 0, false, 15, false, 0, 0},
      {"mode 10 on", 12, 10, 1, 0, 0, false, 0, false, 0, kSame},
  };
  for (const OutcomeCase& c : cases) {
    OutcomeGuest g;
    g.store(g.battle(kScene), c.scene);
    g.store(g.battle(kMode), c.mode);
    g.store(g.battle(kSubMode), c.sub_mode);
    g.store(g.battle(kBattleFlags), c.flags);
    g.store(g.battle(kRoundFlags), c.round_flags);
    g.store(g.battle(kIndex), 3);
    // Both sides start at 3, a value no row expects the call to write, so a state left alone can
    // be told from one set to 0 or 1.
    g.store(side(0, 0), 3);
    g.store(side(1, 0), 3);
    // The unlocks alone can change the code: mode 4 given up answers 3 with every reward given and
    // 6 with one due.
    if (c.all_given) g.all_unlocked();
    else g.reward_due();
    EXPECT_EQ(g.code(), c.code) << c.name;
    EXPECT_EQ(g.load(g.battle(kMarks)), c.reported ? 0x2u : 0u) << c.name;
    EXPECT_EQ(g.load(g.battle(kBattleFlags)), c.flags_after) << c.name;
    const u32 states = c.side_states == kSame ? 3u : static_cast<u32>(c.side_states);
    EXPECT_EQ(g.load(side(0, 0)), states) << c.name;
    EXPECT_EQ(g.load(side(1, 0)), states) << c.name;
    // Of these rows, mode 2.2 with just the won mark moves the index, from 3 to 4.
    EXPECT_EQ(g.load(g.battle(kIndex)), c.mode == 2 && c.sub_mode == 2 && c.flags == kWon ? 4u : 3u) << c.name;
  }
}

TEST(BattleOutcome, TheCountedSidesResultAndTheLadderHold) {
  struct Case {
    u32 side0_state, result0, result1;
    // With state 3 side 0's result counts, with state 2 side 1's. A counted result of 0 gives code
    // 7 and one of 5 gives code 5, so swapping the results flips the answer.
    u32 code;
  } const cases[] = {{3, 0, 5, 7}, {3, 5, 0, 5}, {2, 5, 0, 7}, {2, 0, 5, 5}};
  for (const Case& c : cases) {
    OutcomeGuest g;
    g.store(g.battle(kScene), 17);
    g.store(side(0, 0), c.side0_state);
    g.store(side(0, 32), c.result0);
    g.store(side(1, 32), c.result1);
    EXPECT_EQ(g.code(), c.code) << c.side0_state << " " << c.result0 << " " << c.result1;
  }
  OutcomeGuest g;
  g.store(g.battle(kScene), 12);
  g.store(g.battle(kMode), 4);
  g.store(g.battle(kBattleFlags), kLost);
  // Only side 0 starts with 0x4, so the equal 0x21 on both sides shows that the bit was cleared
  // there and not carried along.
  g.store(side(0, 16), 0x4);
  EXPECT_EQ(g.code(), 3u);
  EXPECT_EQ(g.load(side(0, 16)), 0x21u) << "held, the score battle's outcome, bit 0x4 cleared by state 0";
  EXPECT_EQ(g.load(side(1, 16)), 0x21u);
}

// A won stage of the stage run (mode 2, sub-mode 1): code 7 (12 for stage 24), its unlocks
// counted once, its grade kept at the best, the stage marked and the run moved on.
TEST(BattleOutcome, AWonStageRecordsItsProgress) {
  // The ids follow the stage: for 5, 117 is 112 + 5, 14 is 9 + 5 and 66 is 61 + 5; stage 24 gives
  // 136, 33 and 85 in the same way. A step of 2 also reaches stage 6's ids, 15 and 67. From stage
  // 50 a step of 5 would reach 63 and 115, which stay clear as the next index is 55.
  struct Case {
    const char* name;
    u32 stage;
    // A lower grade is better and -1 means none saved: 0 replaces 2, while 3 leaves a saved 1 in
    // place.
    int32_t step, grade, saved_grade;
    u32 code;
    std::vector<u32> set, clear;
    u32 new_unlocks, next_index;
    int32_t grade_after;
  } const cases[] = {
      {"a step of 1", 5, 1, 1, -1, 7, {338, 117, 14, 66}, {15}, 1, 6, 1},
      {"a step of 2 with a good grade", 5, 2, 0, 2, 7, {117, 14, 66, 15, 67}, {338}, 2, 7, 0},
      {"a step of 2 with grade 3", 5, 2, 3, 1, 7, {338, 117, 14, 15, 67}, {66}, 1, 7, 1},
      {"the last stage", 24, 1, 2, -1, 12, {338, 136, 33, 85}, {}, 1, 25, 2},
      {"the next stage past 54", 50, 5, 2, -1, 7, {338, 162, 59}, {63, 115}, 0, 55, 2},
  };
  for (const Case& c : cases) {
    OutcomeGuest g;
    g.store(g.battle(kScene), 12);
    g.store(g.battle(kMode), 2);
    g.store(g.battle(kSubMode), 1);
    g.store(g.battle(kBattleFlags), kLost);
    // The battle flags hold the lost mark here and in the lost case further down; the round flags
    // decide, 0x1000 for a won stage and 0x2000 for a lost one.
    g.store(g.battle(kRoundFlags), 0x1000);
    g.store(g.battle(kIndex), c.stage);
    g.store8(stage_record(c.stage, 57), static_cast<u32>(c.step));
    g.store(symbols::sym_GameStageResult, static_cast<u32>(c.grade));
    g.store8(save(0x3160 + c.stage), static_cast<u32>(c.saved_grade));
    // Starting from 9 shows that the count is written even when nothing new is unlocked, as for
    // stage 24.
    g.store(symbols::sym_GameMode3Stage + 8, 9);
    EXPECT_EQ(g.code(), c.code) << c.name;
    for (const u32 id : c.set) EXPECT_TRUE(g.unlocked(id)) << c.name << ": flag " << id;
    for (const u32 id : c.clear) EXPECT_FALSE(g.unlocked(id)) << c.name << ": flag " << id;
    EXPECT_EQ(g.load(symbols::sym_GameMode3Stage + 8), c.new_unlocks) << c.name;
    EXPECT_EQ(static_cast<int8_t>(g.load8(save(0x3160 + c.stage))), c.grade_after) << c.name;
    EXPECT_EQ(g.load8(save(0x3194 + c.stage)), 1u) << c.name << ": cleared";
    EXPECT_EQ(g.load8(save(0x31C8 + c.stage)), 1u) << c.name << ": first clear";
    EXPECT_EQ(g.load(save(0x315C)), c.stage) << c.name;
    EXPECT_EQ(g.load(symbols::sym_GameStageResult + 4), 1u) << c.name;
    EXPECT_EQ(g.load(g.battle(kIndex)), c.next_index) << c.name;
  }
  OutcomeGuest again;
  again.store(again.battle(kScene), 12);
  again.store(again.battle(kMode), 2);
  again.store(again.battle(kSubMode), 1);
  again.store(again.battle(kRoundFlags), 0x1000);
  again.store8(stage_record(5, 57), 1);
  for (int round = 0; round < 2; ++round) {
    again.store(again.battle(kBattleFlags), kLost);
    // The first call moves the index on to 6, so it is put back for the second to win stage 5
    // again.
    again.store(again.battle(kIndex), 5);
    again.code();
  }
  EXPECT_EQ(again.load(symbols::sym_GameMode3Stage + 8), 0u) << "nothing new the second time";
  EXPECT_EQ(again.load8(save(0x31C8 + 5)), 0u) << "not a first clear";

  OutcomeGuest lost;
  lost.store(lost.battle(kScene), 12);
  lost.store(lost.battle(kMode), 2);
  lost.store(lost.battle(kSubMode), 1);
  lost.store(lost.battle(kBattleFlags), kLost);
  lost.store(lost.battle(kRoundFlags), 0x2000);
  lost.store(lost.battle(kIndex), 8);
  // Both first-clear values start at 1 so that the loss can be seen to clear them. The stage
  // number is still recorded, but nothing is unlocked and the index stays.
  lost.store8(save(0x31C8 + 8), 1);
  lost.store(symbols::sym_GameStageResult + 4, 1);
  EXPECT_EQ(lost.code(), 7u);
  EXPECT_EQ(lost.load(save(0x315C)), 8u);
  EXPECT_EQ(lost.load8(save(0x31C8 + 8)), 0u);
  EXPECT_EQ(lost.load(symbols::sym_GameStageResult + 4), 0u);
  EXPECT_FALSE(lost.unlocked(338));
  EXPECT_EQ(lost.load(lost.battle(kIndex)), 8u);
}

TEST(BattleOutcome, StageRecordsBySubModeAndTheirBounds) {
  // The arrays lie back to back: 0x31C8 - 0x3194 is 52 bytes, stages 0 to 51, and 0x324B - 0x3234
  // is 23, stages 0 to 22. Stages 52 and 23 are the first past the end, where a write would land
  // on the next array's first byte.
  struct Case {
    u32 sub_mode, stage;
    u32 cleared, first, seen, last;  // save offsets; 0 none
    u32 next;
  } const cases[] = {
      {1, 10, 0x3194, 0x31C8, 0x31FC, 0x315C, 13},
      {2, 10, 0x3234, 0x324B, 0x3262, 0x3230, 14},
      {2, 22, 0x3234, 0x324B, 0x3262, 0x3230, 22},
      {2, 23, 0, 0, 0, 0, 23},
      {1, 52, 0, 0, 0, 0, 52},
      {0, 10, 0, 0, 0, 0, 11},
  };
  for (const Case& c : cases) {
    OutcomeGuest g;
    g.store(g.battle(kSubMode), c.sub_mode);
    g.store(g.battle(kIndex), c.stage);
    // Just stage 10's records are given a step, 3 in one table and 4 in the other, so stage 10
    // goes to 13 or 14 and the other stages stay put. Sub-mode 0 takes neither step and moves on
    // by 1.
    g.store8(stage_record(10, 57), 3);
    g.store8(symbols::sym_GdModeTable1 + kStageRecordBytes * 10 + 57, 4);
    // Bytes around the arrays: every write lands inside the sub-mode's own array.
    std::vector<kelprun::u8> before(0x3280 - 0x3128);
    for (u32 i = 0; i < before.size(); ++i) before[i] = static_cast<kelprun::u8>(g.load8(save(0x3128 + i)));
    g.call(symbols::sym_ProgMarkStageCleared, {});
    for (u32 i = 0; i < before.size(); ++i) {
      const u32 at = 0x3128 + i;
      // The last-stage field is a 32-bit word, so its four bytes may change; a row with cleared 0
      // allows no change at all.
      const bool written = c.cleared != 0 && (at == c.cleared + c.stage || at == c.first + c.stage ||
                                               at == c.seen + c.stage || (at >= c.last && at < c.last + 4));
      if (!written) EXPECT_EQ(g.load8(save(at)), before[i]) << c.sub_mode << "/" << c.stage << " +" << std::hex << at;
    }
    if (c.cleared != 0) {
      EXPECT_EQ(g.load8(save(c.cleared + c.stage)), 1u);
      EXPECT_EQ(g.load8(save(c.first + c.stage)), 1u);
      EXPECT_EQ(g.load8(save(c.seen + c.stage)), 1u);
      EXPECT_EQ(g.load(save(c.last)), c.stage);
    }
    EXPECT_EQ(g.load(g.battle(kIndex)), c.next) << c.sub_mode << "/" << c.stage;
  }
  OutcomeGuest g;
  const u32 stage = BattleGuest::kScratch;
  g.store(g.battle(kStageObject), stage);
  g.store(g.battle(kSubMode), 1);
  g.store(g.battle(kIndex), 4);
  // 0xFF is read as a signed -1. Scratch memory serves as the stage object, whose word at +4 takes
  // the mark.
  g.store8(stage_record(4, 58), 0xFF);
  g.call(symbols::sym_ProgMarkStageCleared, {});
  EXPECT_EQ(g.load(stage + 4), 0x100u) << "field 26 of -1 marks the stage object";
}

TEST(BattleOutcome, GradesFromTicksAndLifeLeft) {
  // Limits come in pairs, most ticks and least life percent, for grades 0, 1 and 2, with 3 when
  // none fits. At 100 ticks and 250 damage of 1000, 75 percent is left and both limits are just
  // met, so the grade is 0; one more tick or one more damage falls to the second pair. A pair of
  // -1 sets no limit.
  struct Case {
    u32 sub_mode, ticks, damage, floor;
    std::vector<int32_t> limits;  // fields 18-23
    u32 grade;
  } const cases[] = {
      {1, 100, 250, 0, {100, 75, 200, 50, 300, 0}, 0},
      {1, 101, 250, 0, {100, 75, 200, 50, 300, 0}, 1},
      {1, 100, 251, 0, {100, 75, 200, 50, 300, 0}, 1},
      {1, 250, 900, 0, {100, 75, 200, 50, -1, -1}, 2},
      {1, 250, 900, 0, {100, 75, 200, 50, 200, 5}, 3},
      {1, 5000, 999, 0, {-1, -1, 0, 0, 0, 0}, 0},
      {1, 5000, 999, 1, {-1, -1, 0, 0, 0, 0}, 1},
      {2, 0, 0, 0, {-1, -1, -1, -1, -1, -1}, 3},
  };
  for (const Case& c : cases) {
    OutcomeGuest g;
    g.store(g.battle(kSubMode), c.sub_mode);
    g.store(g.battle(kTicks), c.ticks);
    // The floor is the best grade allowed: with 1, a result that would earn 0 gets 1.
    g.store(symbols::sym_GameOptions + 0x1A48, c.floor);
    const u32 f = g.add(0, 0);
    g.store(f + kMaxLife, 1000);
    g.store(f + kDamage, c.damage);
    for (u32 i = 0; i < 6; ++i) g.store16(stage_record(7, 44 + 2 * i), static_cast<u32>(c.limits[i]));
    EXPECT_EQ(g.call(symbols::sym_ProgGradeLife, {f, 7}), c.grade) << c.ticks << " " << c.damage;
  }
}

TEST(BattleOutcome, TheStageStartsFlagsAndParameter) {
  struct Case {
    u32 scene, index;
    int32_t field32;
    u32 flags_before, flags;
  } const cases[] = {
      {100, 5, 0, 0, 0},       {100, 5, 1, 0, 0x800001}, {102, 5, 0, 0, 1},         {103, 5, 1, 0, 0x400001},
      {113, 5, 0, 0, 0x440001}, {125, 5, 0, 0, 1},        {130, 5, 0, 0, 1},         {131, 5, 0, 0, 0},
      {100, 3, 0, 0, 0x1000001}, {134, 3, 1, 0x5, 0x5},
  };
  for (const Case& c : cases) {
    OutcomeGuest g;
    g.store(g.battle(kSubMode), 1);
    g.store(g.battle(kScene108), c.scene);
    g.store(g.battle(kIndex), c.index);
    g.store(g.battle(kStageFlags), c.flags_before);
    // Scenes above 110 get their field in GdModeTable1, the others in GdModeTable0.
    const u32 table = c.scene > 110 ? symbols::sym_GdModeTable1 : symbols::sym_GdModeTable0;
    g.store16(table + kStageRecordBytes * c.index + 42, static_cast<u32>(c.field32));
    g.store(symbols::sym_GameMode3Stage + 4, 0x99);
    // The 0x99 must turn to 0 on a normal start. Scene 134 keeps it, along with its earlier flags
    // 0x5 and an unwritten index, so the call must leave all three alone there.
    g.store(symbols::sym_StageStartWord, 0x99);
    g.call(symbols::sym_ProgStageStart, {});
    EXPECT_EQ(g.load(g.battle(kStageFlags)), c.flags) << c.scene << " " << c.index;
    const bool skipped = c.scene == 134;
    EXPECT_EQ(g.load(symbols::sym_GameMode3Stage), skipped ? 0u : c.index);
    EXPECT_EQ(g.load(symbols::sym_StageStartWord), skipped ? 0x99u : 0u);
  }
  // The answer -1 means no value for that index: index 3 has 0.2 in sub-mode 1 but -1 in sub-mode
  // 2.
  struct Param {
    u32 sub_mode, index;
    float value;
  } const params[] = {{1, 3, 0.2f}, {1, 52, 0.2f}, {1, 15, 0.1f}, {1, 54, 0.1f}, {1, 41, 1.0f / 3.0f},
                      {1, 4, -1.0f}, {2, 3, -1.0f}};
  for (const Param& p : params) {
    OutcomeGuest g;
    g.store(g.battle(kSubMode), p.sub_mode);
    g.store(g.battle(kIndex), p.index);
    // The call hands the float back as raw bits in an integer, so they are turned back before
    // comparing. The match is exact: a third must equal 1.0f / 3.0f to the last bit.
    EXPECT_EQ(std::bit_cast<float>(g.call(symbols::sym_stage_param_bits, {})), p.value) << p.index;
  }
}

}  // namespace
}  // namespace battle_test
