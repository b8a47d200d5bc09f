// The parameter sets of the vitals block (pick, select, script word, condition bits) and the
// vitals resets by kind.
#include <gtest/gtest.h>

#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Byte offsets into the fighter's block. The tests compare only the low 16 bits of the word at
// 612, since the count is a halfword there.
constexpr u32 kTable = 608, kParamCount = 612, kParamConditions = 620;
constexpr u32 kGuard = 664, kGuardTimer = 668, kGuardBreaks = 672, kCharacterState = 11700;
// A set is seven words long, and the script word is its last one, so a write one set too far would
// land in the next set's word 24.
constexpr u32 kSetBytes = 28, kScriptValue = 24;

// Player 1's fighter with two parameter sets (base lives 1000 and 800, then the end entry),
// set up by the vitals' own set-up.
struct SetsField {
  // The guest must stay declared first: members are initialized in declaration order, and f's
  // initializer already calls g.add.
  BattleGuest g;
  u32 f = g.add(0, 0), table = BattleGuest::kScratch;
  SetsField() {
    // Player number 1 rather than 0 makes the reset test look at the second notice byte and the
    // second threshold, so an index stuck at 0 would show.
    g.store(f + kPlayer, 1);
    const int32_t lives[] = {1000, 800, 0};
    for (u32 i = 0; i < 3; ++i) {
      // All seven words are cleared before the life is written, so the script words start at 0 and
      // only a call can change them.
      for (u32 w = 0; w < kSetBytes; w += 4) g.store(entry(i) + w, 0);
      g.store(entry(i), static_cast<u32>(lives[i]));
    }
    // The set-up has to run after the table is filled, because it counts the sets up to the entry
    // whose life is 0.
    g.call(symbols::sym_ChrVitalsInit, {f, table});
  }
  u32 entry(u32 i) const { return table + kSetBytes * i; }
  // The stance is a halfword. Loading the word two bytes before it and shifting by 16 drops the
  // lower neighbour: a word 0x0001ABCD gives 1.
  u32 stance() { return g.load(f + kStance - 2) >> 16; }
};

TEST(ParamSets, PickSelectAndTheScriptWordStayWithinTheCount) {
  SetsField d;
  EXPECT_EQ(d.g.load(d.f + kTable), d.table);
  EXPECT_EQ(d.g.load(d.f + kParamCount) & 0xFFFF, 2u) << "two sets before the end entry";
  EXPECT_EQ(d.g.call(symbols::sym_ChrParamSet, {d.f, 1}), d.entry(1));
  EXPECT_EQ(d.g.call(symbols::sym_ChrParamSet, {d.f, 2}), 0u) << "the end entry is no set";
  // Picking refuses -1 with a null result, unlike ChrSetParamWord below, which takes a negative
  // index as all the sets.
  EXPECT_EQ(d.g.call(symbols::sym_ChrParamSet, {d.f, static_cast<u32>(-1)}), 0u);
  // A valid select writes two things, the stance and the set pointer. It comes before the refused
  // one so that "unchanged" (1) differs from a fall back to set 0.
  d.g.call(symbols::sym_ChrSelectParamSet, {d.f, 1});
  EXPECT_EQ(d.stance(), 1u);
  EXPECT_EQ(d.g.load(d.f + kParamSet), d.entry(1));
  d.g.call(symbols::sym_ChrSelectParamSet, {d.f, 2});
  EXPECT_EQ(d.stance(), 1u) << "past the count nothing changes";
  EXPECT_EQ(d.g.load(d.f + kParamSet), d.entry(1));

  // The end entry's word is read as well, so a write past the count would appear as a third value
  // that is not 0.
  const auto words = [&] {
    std::vector<u32> w;
    for (u32 i = 0; i < 3; ++i) w.push_back(d.g.load(d.entry(i) + kScriptValue));
    return w;
  };
  d.g.call(symbols::sym_ChrSetParamWord, {d.f, 1, 7});
  EXPECT_EQ(words(), (std::vector<u32>{0, 7, 0}));
  d.g.call(symbols::sym_ChrSetParamWord, {d.f, 2, 5});
  EXPECT_EQ(words(), (std::vector<u32>{0, 7, 0})) << "past the count nothing changes";
  d.g.call(symbols::sym_ChrSetParamWord, {d.f, static_cast<u32>(-1), 9});
  EXPECT_EQ(words(), (std::vector<u32>{9, 9, 0})) << "a negative index sets every set";
}

TEST(ParamSets, ConditionBitsAreTheLowSixteenOfTheMask) {
  SetsField d;
  // The upper half is filled with ones so that a result which fails to drop it is visible:
  // 0xFFFF0F0F under a full mask must give 0x0F0F.
  d.g.store(d.f + kParamConditions, 0xFFFF0F0Fu);
  EXPECT_EQ(d.g.call(symbols::sym_ChrTestCondBits, {d.f, 0xFFFFFFFFu}), 0x0F0Fu);
  // Bit 16 is set in both the word and the mask and still does not come back; the low halves give
  // 0x0F0F & 0x0101 = 0x0101.
  EXPECT_EQ(d.g.call(symbols::sym_ChrTestCondBits, {d.f, 0x00010101u}), 0x0101u);
  // A null fighter is accepted and has no condition bits.
  EXPECT_EQ(d.g.call(symbols::sym_ChrTestCondBits, {0, 0xFFFFu}), 0u);
}

TEST(ParamSets, EachResetKindRestoresItsPartOfTheBlock) {
  // The values expected after the reset. What is the same for all the kinds, such as stance 0 and
  // cleared notices, is checked directly in the loop instead.
  struct Case {
    int32_t kind;
    u32 max, damage, floor, pending, combo;
    float gauge;
    u32 guard, guard_timer, state;
  };
  // Before every reset: set 1 selected, max 1200, damage 500, floor 100, pending 30, combo 40,
  // gauge 2.0 with 0.5 pending, guard 3000 for 5 frames after 2 breaks, +528 0x803000 | 0x4.
  const Case cases[] = {
      {0, 1500, 0, 0, 0, 0, 0.0f, 10000, 0, 0x4},
      {1, 1500, 0, 0, 0, 0, 0.0f, 10000, 0, 0x4},
      {5, 1500, 0, 0, 0, 0, 0.0f, 10000, 0, 0x4},
      {3, 1500, 500, 0, 0, 0, 0.0f, 10000, 0, 0x4},
      {4, 1500, 0, 0, 0, 0, 1.5f, 10000, 0, 0x4},
      {2, 1200, 1200, 100, 0, 0, 1.5f, 3000, 5, 0x2004},
      {6, 1200, 500, 100, 30, 40, 2.0f, 3000, 5, 0x803004},
  };
  // Kind 2 puts damage at the whole max of 1200 and removes only 0x801000 from the state, 0x803004
  // becoming 0x2004. Kind 6 leaves the vitals and the state alone, but even it goes back to set 0.
  for (const Case& c : cases) {
    SetsField d;
    d.g.call(symbols::sym_ChrSelectParamSet, {d.f, 1});
    const u32 before[][2] = {{kMaxLife, 1200}, {kDamage, 500}, {kFloor, 100}, {kPending, 30}, {kComboDamage, 40},
                             {kGauge, bits(2.0f)}, {kPendingGauge, bits(0.5f)}, {kGuard, 3000}, {kGuardTimer, 5},
                             {kGuardBreaks, 2}, {kVitalsFlags, 2}, {kState, 0x803004}};
    // The words are stored after the select, so whatever the select itself writes cannot disturb
    // the starting values.
    for (const auto& [offset, word] : before) d.g.store(d.f + offset, word);
    d.g.store(symbols::sym_GameGaugeNotices + 1, 1);
    // The thresholds are floats starting at +4, so player 1's is at 4 + 4 * 1 = 8, the address
    // read back below.
    d.g.storef(symbols::sym_GameGaugeNotices + 4 + 4, 1.5f);
    d.g.call(symbols::sym_ChrVitalsReset, {d.f, static_cast<u32>(c.kind)});
    const std::string at = "kind " + std::to_string(c.kind);
    EXPECT_EQ(d.stance(), 0u) << at;
    EXPECT_EQ(d.g.load(d.f + kParamSet), d.entry(0)) << at;
    EXPECT_EQ(d.g.load(d.f + kVitalsFlags), 0u) << at;
    EXPECT_EQ(d.g.load(symbols::sym_GameGaugeNotices) >> 8 & 0xFF, 0u) << at << ": player 1's notice byte";
    EXPECT_EQ(d.g.real(symbols::sym_GameGaugeNotices + 8), 0.0f) << at << ": player 1's threshold";
    EXPECT_EQ(d.g.load(d.f + kMaxLife), c.max) << at;
    EXPECT_EQ(d.g.load(d.f + kDamage), c.damage) << at;
    EXPECT_EQ(d.g.load(d.f + kFloor), c.floor) << at;
    EXPECT_EQ(d.g.load(d.f + kPending), c.pending) << at;
    EXPECT_EQ(d.g.load(d.f + kComboDamage), c.combo) << at;
    EXPECT_EQ(d.g.real(d.f + kGauge), c.gauge) << at;
    // Only kind 6 keeps the gauge still waiting to be added.
    EXPECT_EQ(d.g.real(d.f + kPendingGauge), c.kind == 6 ? 0.5f : 0.0f) << at;
    EXPECT_EQ(d.g.load(d.f + kGuard), c.guard) << at;
    EXPECT_EQ(d.g.load(d.f + kGuardTimer), c.guard_timer) << at;
    EXPECT_EQ(d.g.load(d.f + kState), c.state) << at;
  }
}

TEST(ParamSets, ResetsClearTheCharacterWordsOf25And14) {
  struct Case {
    u32 character, first, second;
  };
  // Character 25 loses both words and 14 only the first. Character 13 is the control: its 11 and
  // 22 must survive.
  for (const Case& c : {Case{25, 0, 0}, Case{14, 0, 22}, Case{13, 11, 22}}) {
    SetsField d;
    d.g.store(d.f + kCharacter, c.character);
    d.g.store(d.f + kCharacterState, 11);
    d.g.store(d.f + kCharacterState + 4, 22);
    // Kind 6 restores the least of the block, so this shows that the clearing does not depend on a
    // fuller reset.
    d.g.call(symbols::sym_ChrVitalsReset, {d.f, 6});
    EXPECT_EQ(d.g.load(d.f + kCharacterState), c.first) << "character " << c.character;
    EXPECT_EQ(d.g.load(d.f + kCharacterState + 4), c.second) << "character " << c.character;
  }
}

TEST(ParamSets, TheRestartIsResetFiveAndAlwaysClearsTheBeatenBits) {
  SetsField d;
  d.g.store(d.f + kDamage, 700);
  d.g.store(d.f + kState, 0x3004);
  d.g.call(symbols::sym_ChrVitalsRestart, {d.f});
  EXPECT_EQ(d.g.load(d.f + kDamage), 0u);
  EXPECT_EQ(d.g.load(d.f + kState), 0x4u);
  // A null set pointer makes the restart skip the reset, while the clearing of the state bits
  // still runs.
  d.g.store(d.f + kParamSet, 0);
  d.g.store(d.f + kDamage, 700);
  d.g.store(d.f + kState, 0x803004);
  d.g.call(symbols::sym_ChrVitalsRestart, {d.f});
  EXPECT_EQ(d.g.load(d.f + kDamage), 700u) << "without a set no reset";
  // The surviving 0x800000 is further proof that no reset ran, since kind 5 would have taken it
  // too and left 0x4.
  EXPECT_EQ(d.g.load(d.f + kState), 0x800004u) << "but the bits 0x3000 go";
}

}  // namespace
}  // namespace battle_test
