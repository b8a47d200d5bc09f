// Game mode 3: rule records loaded from their package form, the rule checks, the set
// restriction and availability, the drawn roster, the tournament of each format with its
// pairings, set-ups, results, judge and ranking, the result step and the outcome code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

// A record is a 12-byte head, 64 participant rows from 12, 16 condition rows from 1036, halfword
// blocks from 1292 and one word at 1372. The numbers depend on each other: 12 + 64 * 16 = 1036,
// 1036 + 16 * 16 = 1292 and 1372 + 4 = 1376. The package form is shorter because it carries 24
// participant rows.
constexpr u32 kRuleBytes = 1376, kRules = 56, kSourceBytes = 736, kRowBytes = 16;
constexpr u32 kRows = 12, kRuleConditions = 1036, kBlocks = 1292;
// Offsets into the mode's state block, where the arrays lie end to end. 32 pairs of 4 bytes run
// from 0x804 to 0x884, and 32 result bytes follow up to the cursor at 0x8A4. The allowed marks
// take one byte per set id 0-478, so 0x9EC + 479 is 0xBCB, the restricted flag itself.
constexpr u32 kEntryCount = 0x800, kPairs = 0x804, kResults = 0x884, kCursor = 0x8A4, kRanking = 0x8AC,
              kAllowed = 0x9EC, kRestricted = 0xBCB;
constexpr u32 kEntryForm = 12, kEntrySet = 20, kEntrySide = 336, kEntryControl = 340, kEntryLevel = 344;
constexpr u32 kResultState = 24, kStage = 48, kRuleId = 100;
// Offsets into the save record. The unlocks, the owned sets and the two 56-flag fields are bit
// arrays addressed as byte n / 8, bit n % 8, so 56 flags take 7 bytes. The progress field holds
// one word per character.
constexpr u32 kUnlocks = 0x2D9C, kItemsA = 0x3044, kFlags56a = 0x30C0, kFlags56c = 0x30CE, kRuleWord = 0x30D6,
              kProgress = 0x30DC;
// The first five are the tournament formats, and a rule has to carry just one of them to start.
// The others are modifiers combined with a format.
constexpr u32 kKnockout = 1, kRoundRobin = 2, kGroupsA = 4, kGroupsB = 8, kSeries = 16, kSingles = 0x40,
              kShuffle = 0x100;
constexpr u32 kClassRow = 1, kExclude = 2, kOwnSet = 0x10;

// One participant or condition row. The character field holds an id, but in a row flagged
// kClassRow it is a mask of class bits instead, where -1 matches every class. A default row is all
// zero, and character 0 means an empty row.
struct Row {
  int32_t character = 0, set = 0;
  u32 variant = 0, player_flags = 0, row_flags = 0;
};

// Fixture that starts a guest with its tables built and game mode 3 selected. The rule checks
// depend on the mode word, so a test that needs another mode has to store it afterwards.
struct Mode3Guest : BattleGuest {
  Mode3Guest() {
    call(symbols::sym_GdTablesInit, {});
    store(battle(kMode), 3);
  }
  auto& mem() { return guest().runtime().memory; }
  void store8(u32 at, u32 v) { mem().store8(at, static_cast<kelprun::u8>(v)); }
  void store16(u32 at, u32 v) { mem().store16(at, static_cast<kelprun::u16>(v)); }
  u32 load8(u32 at) { return mem().load8(at); }
  // The signed reads widen 16-bit and 8-bit fields so that the empty mark 0xFFFF compares equal to
  // -1.
  int32_t sload16(u32 at) { return static_cast<int16_t>(mem().load16(at)); }
  int32_t sload8(u32 at) { return static_cast<int8_t>(mem().load8(at)); }
  int32_t scall(u32 f, std::initializer_list<u32> args) { return static_cast<int32_t>(call(f, args)); }

  // The master and working tables lie back to back, so the working copy of rule n is simply record
  // 56 + n. For example, working(3) is record 59.
  static u32 master(u32 n) { return symbols::sym_GameMode3Rules + kRuleBytes * n; }
  static u32 working(u32 n) { return master(kRules + n); }
  static u32 entry(u32 n) { return symbols::sym_GameMode3 + kMode3EntryBytes * n; }
  static u32 player(u32 p) { return symbols::sym_GamePlayerEntries + kEntryBytes * p; }
  static u32 save(u32 offset) { return symbols::sym_GameSave + offset; }

  // Bytes 5 to 7 of the row are not written here. They are zero because rule() clears the record
  // before it adds rows.
  void write_row(u32 at, const Row& r) {
    store16(at, static_cast<u32>(r.character));
    store16(at + 2, static_cast<u32>(r.set));
    store8(at + 4, r.variant);
    store(at + 8, r.player_flags);
    store(at + 12, r.row_flags);
  }
  // Rule n in both tables: flags, participants, group, placing and its rows.
  void rule(u32 n, u32 flags, int32_t participants, const std::vector<Row>& rows = {},
            const std::vector<Row>& conditions = {}, int32_t group = 0, int32_t placing = 0) {
    // Both copies get the same contents, so a test that later changes one field of working(n) can
    // tell which copy the guest code reads.
    for (u32 copy : {master(n), working(n)}) {
      // Clearing first matters because several tests define the same rule number again, and a
      // shorter row list would otherwise leave rows of the earlier definition behind.
      for (u32 i = 0; i < kRuleBytes; i += 4) store(copy + i, 0);
      store16(copy, flags);
      // The count is kept in one byte, so a test value of -1 is stored as 0xFF.
      store8(copy + 4, static_cast<u32>(participants));
      store8(copy + 5, static_cast<u32>(group));
      store8(copy + 6, static_cast<u32>(placing));
      // The row lists are not bounded here: more than 64 participant rows would run into the
      // condition rows, and more than 16 conditions into the blocks.
      for (size_t i = 0; i < rows.size(); ++i) write_row(copy + kRows + kRowBytes * i, rows[i]);
      for (size_t i = 0; i < conditions.size(); ++i) write_row(copy + kRuleConditions + kRowBytes * i, conditions[i]);
    }
  }
  // Rule numbers run from 0 to 55. The tests store 56 or 0xFFFFFFFF to mean that no rule is
  // current.
  void current(u32 n) { store(battle(kRuleId), n); }
  // 107 bytes cover the unlock ids 0 to 855.
  void unlock_all() {
    for (u32 i = 0; i < 107; ++i) store8(save(kUnlocks + i), 0xFF);
  }
  // Sets the bit and keeps its neighbours, so calls add up. Set 20 is bit 4 of byte 2, which is
  // mask 0x10 at kItemsA + 2.
  void own_set(u32 s) { store8(save(kItemsA + s / 8), load8(save(kItemsA + s / 8)) | (1u << (s % 8))); }
  void flag56(u32 base, u32 bit) { store8(save(base + bit / 8), load8(save(base + bit / 8)) | (1u << (bit % 8))); }
  bool unlocked(u32 id) { return call(symbols::sym_ProgTestUnlock, {id}) != 0; }
  void set_player(u32 p, int32_t character, u32 control = 0, u32 flags = 0) {
    store(player(p) + kEntryCharacter, static_cast<u32>(character));
    store(player(p) + kEntryControl, control);
    store(player(p) + kEntryFlags, flags);
  }
  // Tournament entry fields used by the tests: character at 4 and set at 6 as halfwords, the
  // control word at 20 with 0 for the human, then single bytes for wins at 29, spent at 30 and
  // place at 31.
  int32_t entry_character(u32 n) { return sload16(entry(n) + 4); }
  int32_t wins(u32 n) { return sload8(entry(n) + 29); }
  u32 spent(u32 n) { return load8(entry(n) + 30); }
  // A pair is two signed halfwords, one entry index per side, with -1 for a side that has nobody.
  int32_t pair(u32 n, u32 side) { return sload16(symbols::sym_GameMode3 + kPairs + 4 * n + 2 * side); }
  int32_t count() { return sload16(symbols::sym_GameMode3 + kEntryCount); }
  int32_t start(u32 rule) { return scall(symbols::sym_ProgStartRule, {rule}); }
  // Hands the current stage to the set-up. Tests read the stage word again afterwards, because the
  // set-up stores the stage it chose there.
  int32_t setup() { return scall(symbols::sym_ProgSetupBattle, {battle(kStage)}); }
  // Turns the entry address held in player p's record back into an entry index by dividing the
  // distance from entry 0 by the entry size. A zero address means the player stands for no entry
  // and gives -1.
  int32_t represented(u32 p) {
    const u32 at = load(player(p) + kEntryTournament);
    return at == 0 ? -1 : static_cast<int32_t>((at - entry(0)) / kMode3EntryBytes);
  }
};

// Rows 1, 2, ... for explicit opponents: characters from `first`, each its own row.
std::vector<Row> opponents(int32_t first, int32_t n, u32 step = 1) {
  // With step 2 an empty row follows each character, so 60 and 61 land in rows 0 and 2. The rules
  // here that pass rows without kSingles use this form, in which a side takes two neighbouring
  // rows.
  std::vector<Row> rows;
  for (int32_t i = 0; i < n; ++i) {
    rows.push_back({first + i, 0, 0, 0, 0});
    for (u32 k = 1; k < step; ++k) rows.push_back({});
  }
  return rows;
}

TEST(Mode3Rules, PackageRecordsAndFields) {
  Mode3Guest g;
  // Every source byte numbered, so each field shows where it came from.
  std::vector<uint8_t> source(kRules * kSourceBytes);
  // The factor 7 makes neighbouring bytes differ, and the added record number makes records
  // differ. Without it, byte k of record n would move by 736 * 7, which is 32 modulo 256, so
  // records 0 and 8 would look the same. With it the step is 33, and no two of the 56 records
  // match at the same offset.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7 + i / kSourceBytes);
  const u32 at = BattleGuest::kScratch;
  g.guest().runtime().memory.copy_in(at, source);
  g.call(symbols::sym_ProgLoadRules, {at});
  // The first, a middle and the last record, so a wrong stride in either table shows up.
  for (u32 n : {0u, 17u, 55u}) {
    const uint8_t* src = source.data() + kSourceBytes * n;
    // The source halfword is assembled low byte first.
    EXPECT_EQ(g.mem().load16(Mode3Guest::master(n)), src[0] | src[1] << 8) << n;
    EXPECT_EQ(g.load8(Mode3Guest::master(n) + 9), src[9]);
    // The source rows end at 12 + 24 * 16 = 396, where its conditions begin, while the record
    // leaves room for 64 rows. Everything after the rows therefore moves up by 40 * 16 = 640
    // bytes: 396 to 1036, 652 to 1292 and 732 to 1372.
    EXPECT_EQ(g.load8(Mode3Guest::master(n) + kRows + 24 * kRowBytes - 1), src[12 + 24 * 16 - 1]) << "row 23's last byte";
    EXPECT_EQ(g.load(Mode3Guest::master(n) + kRows + 24 * kRowBytes), 0u) << "rows 24-63 cleared";
    EXPECT_EQ(g.load8(Mode3Guest::master(n) + kRuleConditions), src[396]);
    EXPECT_EQ(g.load8(Mode3Guest::master(n) + kBlocks), src[652]);
    EXPECT_EQ(g.load8(Mode3Guest::master(n) + 1372), src[732]);
    for (u32 i = 0; i < kRuleBytes; i += 4) {
      ASSERT_EQ(g.load(Mode3Guest::master(n) + i), g.load(Mode3Guest::working(n) + i)) << "working copy at " << i;
    }
  }

  g.rule(3, kKnockout | kSingles, 8, {{12, 301, 2, 0x40000000, 4}}, {{0x51, 7, 0, 0, kClassRow}}, 4, 2);
  const u32 blocks = Mode3Guest::working(3) + kBlocks;
  // 39 halfwords valued 100 to 138 let a query's answer name its position. Fields 3, 4 and 5 take
  // 13 halfwords each, split into blocks of 3, 5 and 5. Field 5, block 2, index 4 is 26 + 8 + 4 =
  // 38, hence 138, and field 3, block 0, index 3 is past its block and gives 0.
  for (u32 v = 0; v < 39; ++v) g.store16(blocks + 2 * v, 100 + v);
  // Field 6 reads the three bytes from offset 7, so its index 1 finds this byte at 8 and its index
  // 3 is out of range. This and the next two stores change the working copy alone, which is where
  // the queries are expected to look.
  g.store8(Mode3Guest::working(3) + 8, 9);
  g.store16(Mode3Guest::working(3) + 2, 42);
  g.store(Mode3Guest::working(3) + 1372, 0xABCD);
  g.current(3);
  struct Case {
    int32_t rule, field, a, n, want;
  };
  // Rule -1 stands for the current rule. Two kinds of refusal differ: a row or index out of range
  // answers 0, while an unknown field or a rule number that has no record answers -1. For fields 1
  // and 2, a picks the column of a row and n the row, with 64 and 16 rows as the limits.
  const Case cases[] = {
      {-1, 0, 0, 0, static_cast<int32_t>(kKnockout | kSingles)},
      {-1, 1, 0, 0, 12}, {-1, 1, 1, 0, 301}, {-1, 1, 2, 0, 2}, {-1, 1, 3, 0, 0x40000000}, {-1, 1, 4, 0, 4},
      {-1, 1, 0, 64, 0}, {-1, 1, 0, -1, 0}, {-1, 2, 0, 0, 0x51}, {-1, 2, 4, 0, 1}, {-1, 2, 0, 16, 0},
      {-1, 3, 0, 2, 102}, {-1, 3, 1, 0, 103}, {-1, 3, 2, 4, 112}, {-1, 3, 0, 3, 0}, {-1, 4, 0, 0, 113},
      {-1, 5, 2, 4, 138}, {-1, 6, 0, 1, 9}, {-1, 6, 0, 3, 0}, {-1, 7, 0, 0, 4}, {-1, 8, 0, 0, 2}, {-1, 9, 0, 0, 8},
      {-1, 10, 0, 0, 42}, {-1, 11, 0, 0, 0xABCD}, {-1, 12, 0, 0, -1}, {3, 9, 0, 0, 8}, {56, 0, 0, 0, -1},
      {-2, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(g.scall(symbols::sym_ProgGetRuleField, {static_cast<u32>(c.rule), static_cast<u32>(c.field),
                                                      static_cast<u32>(c.a), static_cast<u32>(c.n)}),
              c.want)
        << c.rule << "/" << c.field << "/" << c.a << "/" << c.n;
  }
  // The multiples of 3 from 0 to 54 are 19 numbers, which leaves 37 of the 56 rules in group 1.
  for (u32 n = 0; n < kRules; ++n) g.store8(Mode3Guest::working(n) + 5, n % 3 == 0 ? 9 : 1);
  EXPECT_EQ(g.scall(symbols::sym_ProgCountRulesInGroup, {9}), 19);
  EXPECT_EQ(g.scall(symbols::sym_ProgCountRulesInGroup, {1}), 37);
  EXPECT_EQ(g.scall(symbols::sym_ProgCountRulesInGroup, {static_cast<u32>(-1)}), 0);
}

TEST(Mode3Rules, ChecksByKind) {
  Mode3Guest g;
  // Allow class 0x10 (character 1 has class 0x51) and character 30, deny character 1 by id.
  g.rule(0, 0x200 | kSingles, 2, {}, {{0x10, 0, 0, 0, kClassRow}, {30, 0, 0, 0, 0}, {1, 0, 0, 0, kExclude}});
  // This rule carries two of the bits that check kind 1 can report, to show that 0x80 is answered
  // ahead of 0x10.
  g.rule(1, 0x80 | 0x10, 2);
  g.rule(2, 0x10, 2);
  g.rule(4, 0, 2);
  struct Case {
    u32 mode, rule;
    int32_t a, kind, want;
  };
  // A character of class bit 0x10 and one without it.
  auto first_of_class = [&](bool with) {
    // The search starts at 2 and skips 30 because characters 1 and 30 are decided by id in rule 0
    // and would hide the effect of the class row. Character records are 27 words long and the
    // class bits are in the first. A result of 0 means none was found, which the assertions below
    // rule out.
    for (u32 c = 2; c <= 84; ++c) {
      if (c != 30 && ((g.load(symbols::sym_CharInfoTable + 27 * 4 * c) & 0x10) != 0) == with) return static_cast<int32_t>(c);
    }
    return 0;
  };
  const int32_t class_one = first_of_class(true), no_class = first_of_class(false);
  ASSERT_NE(class_one, 0);
  ASSERT_NE(no_class, 0);
  // Kind 2 asks whether character a may enter. Character 1 has class bit 0x10, yet its exclusion
  // row outweighs the class row. Rule 4 has no conditions and so admits nobody, while mode 6 lets
  // character 31 through. Kind 4 hands a set id back unchanged when it is permitted, and an
  // unknown kind gives 0.
  const Case cases[] = {
      {3, 0, 0, 0, 0},          {6, 0, 0, 0, 1},         {3, 4, 0, 0, 1},        {3, 0, 0, 1, 0x40},
      {3, 1, 0, 1, 0x80},       {3, 2, 0, 1, 0x10},      {3, 4, 0, 1, 0},        {6, 0, 0, 1, 0},
      {3, 0, 30, 2, 1},         {3, 0, 1, 2, 0},         {3, 0, class_one, 2, 1}, {3, 0, no_class, 2, 0},
      {3, 0, 0, 2, 0},          {3, 0, 91, 2, 0},        {3, 4, 30, 2, 0},       {6, 0, 31, 2, 1},
      {3, 0, 0, 3, 0},          {3, 0, 17, 4, 17},       {3, 0, 0, 9, 0},
  };
  for (const Case& c : cases) {
    g.store(g.battle(kMode), c.mode);
    g.current(c.rule);
    EXPECT_EQ(g.scall(symbols::sym_ProgCheckRule, {static_cast<u32>(c.a), static_cast<u32>(c.kind)}), c.want)
        << "mode " << c.mode << " rule " << c.rule << " a " << c.a << " kind " << c.kind;
  }
}

TEST(Mode3Rules, SetRestrictionAndForcedSets) {
  struct Case {
    const char* name;
    std::vector<int32_t> sets;  // condition rows naming allowed sets
    std::vector<u32> allowed, refused;
    int32_t fixed;   // kind 3
    int32_t forced;  // the set id of the entries after the force, -1 unchanged
  };
  // The first case samples both ends of the ranges 1-252, 464-473 and 476-478. In the third, 312
  // is forced although the lower set 5 is allowed and owned. In the fourth, both sets are owned
  // and the lower number, 20, wins over the one listed first. In the last, 479 must be skipped
  // because its mark would fall on the restricted flag, one byte past the marks.
  const std::vector<Case> cases = {
      {"set 0 opens three ranges", {0}, {1, 252, 464, 473, 476, 478}, {253, 300, 463, 474, 475, 0}, 464, -1},
      {"one of a range opens it", {470, 477}, {464, 473, 476, 478}, {463, 474, 475, 311}, 464, -1},
      {"a plain set alone", {312, 5}, {312, 5}, {311, 313, 4, 6}, 312, 312},
      {"none of the fixed four, the first owned allowed", {40, 20}, {20, 40}, {21, 311}, 0, 20},
      {"outside 0-478 skipped", {479, 600, 311}, {311}, {0}, 311, 311},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new guest for each case, so that marks and owned sets do not carry over from the case
    // before.
    Mode3Guest g;
    std::vector<Row> conditions;
    for (int32_t s : c.sets) conditions.push_back({1, s, 0, 0, kOwnSet});
    g.rule(7, kSeries, 2, {}, conditions);
    g.current(7);
    // The rule's open flag has to be set, or applying the restriction answers 0.
    g.flag56(kFlags56a, 7);
    // These sets satisfy the ownership test in the first four cases. The last case allows just
    // 311, which is not marked as owned here, and still applies.
    g.own_set(20);
    g.own_set(40);
    g.own_set(5);
    g.own_set(470);
    EXPECT_EQ(g.scall(symbols::sym_ProgApplySetRestriction, {7}), 1);
    EXPECT_EQ(g.load8(symbols::sym_GameMode3 + kRestricted), 1u);
    for (u32 s : c.allowed) EXPECT_EQ(g.load8(symbols::sym_GameMode3 + kAllowed + s), 1u) << s;
    for (u32 s : c.refused) EXPECT_EQ(g.load8(symbols::sym_GameMode3 + kAllowed + s), 0u) << s;
    EXPECT_EQ(g.scall(symbols::sym_ProgCheckRule, {0, 3}), c.fixed);
    // Entries 0 and 2 get a character and entry 1 none. The set id 999 lies outside 0-478, so a
    // field the force did not touch is easy to recognise.
    for (u32 n = 0; n < 3; ++n) {
      g.store16(Mode3Guest::entry(n) + 4, n == 1 ? 0 : 10 + n);
      g.store16(Mode3Guest::entry(n) + 6, 999);
    }
    g.call(symbols::sym_ProgForceRuleSet, {});
    EXPECT_EQ(g.sload16(Mode3Guest::entry(0) + 6), c.forced == -1 ? 999 : c.forced);
    EXPECT_EQ(g.sload16(Mode3Guest::entry(1) + 6), 999) << "an entry without a character keeps its set";
    EXPECT_EQ(g.scall(symbols::sym_ProgCheckRule, {c.refused[0], 4}), 0);
  }
  Mode3Guest g;
  // The obstacles are removed one at a time, so each 0 below has a single cause: first the open
  // flag, then the ownership of set 100.
  g.rule(8, kSeries, 2, {}, {{1, 100, 0, 0, kOwnSet}});
  EXPECT_EQ(g.scall(symbols::sym_ProgApplySetRestriction, {8}), 0) << "the rule's open flag is clear";
  g.flag56(kFlags56a, 8);
  EXPECT_EQ(g.scall(symbols::sym_ProgApplySetRestriction, {8}), 0) << "set 100 is not owned";
  g.own_set(100);
  EXPECT_EQ(g.scall(symbols::sym_ProgApplySetRestriction, {8}), 1);
  EXPECT_EQ(g.scall(symbols::sym_ProgCheckRule, {100, 4}), 100);
  EXPECT_EQ(g.scall(symbols::sym_ProgApplySetRestriction, {60}), 0) << "no record";
  // The marks still allow set 100 alone, yet set 101 passes, so the check looks at the mode before
  // the marks. Applying a restriction does not depend on the mode, as the last line shows.
  g.store(g.battle(kMode), 6);
  EXPECT_EQ(g.scall(symbols::sym_ProgCheckRule, {101, 4}), 101) << "outside game mode 3 nothing is restricted";
  EXPECT_EQ(g.scall(symbols::sym_ProgApplySetRestriction, {8}), 1);
}

TEST(Mode3Rules, Availability) {
  // The second argument is a set of bits: 2 asks about the rule that must be cleared first, and 1
  // about the characters that must be unlocked. With both bits, one failed condition is enough to
  // answer 0.
  Mode3Guest g;
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {4, 2}), 1) << "rule 4 is not listed";
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {0, 2}), 1) << "rule 0 needs nothing";
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {1, 2}), 0) << "rule 0 not cleared";
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {1, 1}), 0) << "without want bit 2";
  // Bit n of this field records that rule n was cleared, and clearing rule 0 is what opens rule 1.
  g.flag56(kFlags56c, 0);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {1, 2}), 1);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {5, 2}), 0) << "rule 5 needs rule 4";
  g.flag56(kFlags56c, 4);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {5, 2}), 1);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {53, 2}), 0);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {55, 2}), 1) << "rule 55 is not listed";
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {54, 1}), 0) << "characters still locked";
  g.unlock_all();
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {54, 1}), 1);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {54, 2}), 1) << "rule 54 has no prerequisite";
  // Unlock id 424 is bit 0 of byte 53, so the byte becomes 0xFE and the other seven ids in it stay
  // unlocked.
  g.store8(Mode3Guest::save(kUnlocks + 424 / 8), 0xFF & ~(1u << (424 % 8)));
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleAvailable, {54, 3}), 0) << "character 84 locked";
}

// Rosters drawn from class rows: who may enter, by seed.
TEST(Mode3Roster, ClassRowsExplicitRowsAndExclusions) {
  struct Case {
    const char* name;
    u32 flags;
    int32_t participants;
    std::vector<Row> rows;
    std::vector<int32_t> never;  // characters that may not appear
  };
  // The first case lists the ids that a full draw must leave out: 0, the ids 85 to 91, and 5,
  // which is the human's own character.
  const std::vector<Case> cases = {
      {"every class, singles", kKnockout | kSingles, 32, {{-1, 0, 0, 0, kClassRow}}, {0, 85, 86, 87, 88, 89, 90, 91, 5}},
      {"an explicit row first, then the class", kKnockout | kSingles, 8,
       {{9, 7, 1, 0, kOwnSet}, {-1, 0, 0, 0, kClassRow}}, {5, 85, 91}},
      {"an exclusion row", kKnockout | kSingles, 16,
       {{-1, 0, 0, 0, kClassRow}, {0x51, 0, 0, 0, kClassRow | kExclude}}, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<int32_t>> runs;
    // Each run uses a new guest and therefore starts from the same random state. The two rosters
    // are compared at the end of the case.
    for (int run = 0; run < 2; ++run) {
      Mode3Guest g;
      // With everything unlocked, a character missing from the roster is missing because of the
      // rows and not because of a lock.
      g.unlock_all();
      g.set_player(0, 5);
      // Table of one set id per rule between the ranking and the allowed marks. The value 77 marks
      // rows that were filled by a draw.
      g.store16(symbols::sym_GameMode3 + 0x96C + 2 * 6, 77);  // rule 6's set id
      g.rule(6, c.flags, c.participants, c.rows);
      g.call(symbols::sym_ProgBuildRuleRoster, {6});
      std::vector<int32_t> got;
      // Reads all 64 rows and not just the expected ones, so a draw that wrote too many rows fails
      // the size check.
      for (u32 i = 0; i < 64; ++i) {
        const int32_t ch = g.sload16(Mode3Guest::working(6) + kRows + kRowBytes * i);
        if (ch != 0) got.push_back(ch);
      }
      // The human fills one place, so 32 participants need 31 drawn or explicit rows.
      EXPECT_EQ(static_cast<int32_t>(got.size()), c.participants - 1);
      for (int32_t n : c.never) EXPECT_EQ(std::count(got.begin(), got.end(), n), 0) << n;
      if (c.rows[0].character == 9) {
        EXPECT_EQ(got[0], 9);
        EXPECT_EQ(g.sload16(Mode3Guest::working(6) + kRows + 2), 7) << "the explicit row keeps its own set";
        // The class draw must not pick the explicit character a second time.
        EXPECT_EQ(std::count(got.begin(), got.end(), 9), 1);
      }
      if (c.rows.size() > 1 && c.rows[1].row_flags == (kClassRow | kExclude)) {
        for (int32_t ch : got) {
          if (ch == 74 || ch == 61 || ch == 45 || ch == 58 || ch == 1) continue;  // alternates of drawn ones
          // The mask 0x51 is the bits 0x40, 0x10 and 0x01, and a character with any one of them is
          // excluded.
          EXPECT_EQ(g.load(symbols::sym_CharInfoTable + 27 * 4 * static_cast<u32>(ch)) & 0x51, 0u) << ch;
        }
      }
      EXPECT_EQ(g.sload16(Mode3Guest::working(6) + kRows + kRowBytes * (c.rows[0].character == 9 ? 1 : 0) + 2), 77)
          << "a drawn row takes the rule's set id";
      runs.push_back(got);
    }
    EXPECT_EQ(runs[0], runs[1]) << "one roster for one seed";
  }
}

TEST(Mode3Tournament, RoundRobinPairsEveryoneOnce) {
  // The odd counts need a bye in every round, the even ones do not, and eight gives 28 pairs, the
  // most among these counts.
  for (int32_t n : {2, 3, 5, 8}) {
    SCOPED_TRACE(n);
    Mode3Guest g;
    g.rule(0, kRoundRobin | kSingles, n);
    g.current(0);
    g.call(symbols::sym_ProgRoundRobin, {static_cast<u32>(n)});
    std::set<std::pair<int32_t, int32_t>> met;
    int32_t pairs = 0;
    // A side 0 of -1 ends the list. The limit of 32 is the size of the pair table and keeps the
    // loop inside it when the list is full.
    for (u32 p = 0; p < 32 && g.pair(p, 0) != -1; ++p, ++pairs) {
      const int32_t a = g.pair(p, 0), b = g.pair(p, 1);
      ASSERT_GE(b, 0) << "no bye is paired";
      // Putting the smaller index first makes a meeting of 2 and 5 equal to one of 5 and 2, so a
      // return match is caught as well.
      EXPECT_TRUE(met.insert({std::min(a, b), std::max(a, b)}).second) << a << " meets " << b << " twice";
    }
    EXPECT_EQ(pairs, n * (n - 1) / 2);
  }
  Mode3Guest g;
  // Nine participants would need 9 * 8 / 2 = 36 pairs, and the table holds 32.
  g.rule(0, kRoundRobin, 9, opponents(10, 8, 2));
  g.set_player(0, 1);
  EXPECT_EQ(g.start(0), 0) << "a round robin of nine does not start";
  g.rule(1, kKnockout | kSingles, 65);
  EXPECT_EQ(g.start(1), 0) << "more participants than entries";
  g.rule(2, kKnockout | kSingles, 7);
  EXPECT_EQ(g.start(2), 0) << "seven have no bracket";
  g.rule(3, 0x3, 2);
  EXPECT_EQ(g.start(3), 0) << "two format bits";
}

TEST(Mode3Tournament, BracketsAndTargets) {
  Mode3Guest g;
  // 20 single slots followed by 11 groups of four make up the 64 slots. The groups use three slots
  // each, so 20 + 33 = 53 participants.
  std::string of53(20, '1');
  for (int group = 5; group < 16; ++group) of53 += "1120";
  const std::pair<int32_t, std::string> rows[] = {{6, "11201120"}, {12, "1120112011201120"}, {53, of53}};
  for (const auto& [count, slots] : rows) {
    for (u32 n = 0; n < slots.size(); ++n) {
      EXPECT_EQ(g.scall(symbols::sym_ProgSlotKind, {static_cast<u32>(count), n}), slots[n] - '0') << count << "/" << n;
    }
  }
  EXPECT_EQ(g.scall(symbols::sym_ProgSlotKind, {7, 0}), 0);
  EXPECT_EQ(g.scall(symbols::sym_ProgSlotKind, {8, 64}), 0);
  // The target is the number of rounds. Six participants sit in 8 slots and need three wins, 53
  // sit in 64 slots and need six. A count without a bracket, such as 5, also answers 6.
  const std::pair<u32, int32_t> targets[] = {{2, 1}, {4, 2}, {6, 3}, {8, 3}, {12, 4}, {16, 4}, {32, 5}, {53, 6}, {5, 6}};
  for (const auto& [count, wins] : targets) EXPECT_EQ(g.scall(symbols::sym_ProgKnockoutTarget, {count}), wins) << count;
}

// A knockout of eight played to the end with the human winning every battle.
// The kind of each slot for a participant count: the brackets as listed (6, 12 and 53 in
// groups of four whose last member is left out and whose third is kind 2, 53 from group 5 on),
// nothing for a count without one.
int32_t slot_kind(int32_t count, int32_t n) {
  // This limit also closes the case of 53 below, which has no upper bound of its own.
  if (n < 0 || n > 63) return 0;
  // In a group the positions 0 to 3 map to kinds 1, 1, 2 and 0. Ungrouped slots are all kind 1.
  const auto in_threes = [n](bool grouped) { return !grouped ? 1 : n % 4 == 3 ? 0 : n % 4 == 2 ? 2 : 1; };
  switch (count) {
    case 2: case 4: case 8: case 16: case 32: return n < count ? 1 : 0;
    case 6: return n < 8 ? in_threes(true) : 0;
    case 12: return n < 16 ? in_threes(true) : 0;
    // Slots 0-19 are ungrouped. The first group starts at 20, a multiple of four, so n % 4 still
    // gives the position within the group.
    case 53: return in_threes(n >= 20);
    default: return 0;
  }
}
bool slot_used(int32_t count, int32_t n) { return slot_kind(count, n) != 0; }

TEST(Mode3Tournament, RuleTestBitIsTheSlotUseOfTheCurrentRulesCount) {
  Mode3Guest g;
  // Counts that have a bracket come first, then some that have none. The slot loop runs one step
  // past each end of 0-63.
  for (const int32_t count : {2, 4, 6, 8, 12, 16, 32, 53, 0, 5, 7, 64, -1}) {
    g.rule(3, kKnockout, count);
    g.current(3);
    for (int32_t n = -1; n <= 64; ++n) {
      EXPECT_EQ(g.scall(symbols::sym_ProgRuleTestBit, {static_cast<u32>(n)}), slot_used(count, n) ? 1 : 0)
          << count << " participants, slot " << n;
    }
  }
  // The working copy of the current rule decides: another current rule, then none.
  g.rule(5, kKnockout, 2);
  g.current(5);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleTestBit, {3}), 0) << "two participants use slots 0 and 1";
  // Changes the count in the working copy from 2 to 4 and leaves the master at 2, so slot 3 can
  // become used only if the working copy is read.
  g.store8(Mode3Guest::working(5) + 4, 4);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleTestBit, {3}), 1) << "the working copy's count";
  for (const u32 none : {56u, 0xFFFFFFFFu}) {
    g.current(none);
    EXPECT_EQ(g.scall(symbols::sym_ProgRuleTestBit, {0}), 0) << "no current rule " << none;
  }
}

// The script's row queries: a group's third member, the n-th used slot and a used slot's
// rank, for every count and slot (n from -1 to 64) against the bracket model.
TEST(Mode3Tournament, RowQueriesWalkTheUsedSlotsOfTheCurrentRulesCount) {
  Mode3Guest g;
  for (const int32_t count : {2, 4, 6, 8, 12, 16, 32, 53, 0, 5, 64, -1}) {
    g.rule(3, kKnockout, count);
    g.current(3);
    std::vector<int32_t> used;
    for (int32_t n = 0; n < 64; ++n) {
      if (slot_used(count, n)) used.push_back(n);
    }
    for (int32_t n = -1; n <= 64; ++n) {
      SCOPED_TRACE(testing::Message() << count << " participants, n " << n);
      const u32 arg = static_cast<u32>(n);
      EXPECT_EQ(g.scall(symbols::sym_ProgRuleRowIs2, {arg}), slot_kind(count, n) == 2 ? 1 : 0);
      const bool listed = n >= 0 && n < static_cast<int32_t>(used.size());
      EXPECT_EQ(g.scall(symbols::sym_ProgRuleNthRow, {arg}), listed ? used[n] : -1);
      // The rank counts the used slots up to and including n, less one. An unused slot gets the
      // rank of the last used slot before it: for six participants the used slots are 0, 1, 2, 4,
      // 5 and 6, so slot 3 has rank 2. Slot -1 has none before it and gives -1.
      const auto below = std::count_if(used.begin(), used.end(), [n](int32_t s) { return s <= n; });
      EXPECT_EQ(g.scall(symbols::sym_ProgRuleRowRank, {arg}), n > 63 ? -1 : static_cast<int32_t>(below) - 1);
    }
  }
  for (const int32_t count : {6, 12, 53}) {
    g.rule(3, kKnockout, count);
    // Rule 3 is still the current rule from the loop above, so defining it again is enough to
    // change the answer.
    EXPECT_EQ(g.scall(symbols::sym_ProgRuleRowRank, {63}), count - 1) << count << ": a slot for each participant";
  }
  for (const u32 none : {56u, 0xFFFFFFFFu}) {
    g.current(none);
    EXPECT_EQ(g.scall(symbols::sym_ProgRuleNthRow, {0}), -1) << "no current rule " << none;
    EXPECT_EQ(g.scall(symbols::sym_ProgRuleRowRank, {63}), -1) << "no current rule " << none;
  }
}

TEST(Mode3Tournament, KnockoutToTheFinal) {
  Mode3Guest g;
  // The human becomes entry 0 and characters 20 to 26 become entries 1 to 7. The placing value 2
  // is the number of wins that counts as placed.
  g.rule(10, kKnockout | kSingles, 8, opponents(20, 7), {}, 0, 2);
  g.set_player(0, 1);
  ASSERT_EQ(g.start(10), 1);
  EXPECT_EQ(g.load(g.battle(kSubMode)), 1u);
  EXPECT_EQ(g.count(), 8);
  EXPECT_EQ(g.sload16(Mode3Guest::save(kRuleWord)), 10) << "the rule word of the save record";
  EXPECT_EQ(g.entry_character(0), 1);
  EXPECT_EQ(g.load(Mode3Guest::entry(0) + 20), 0u) << "the human's entry";
  EXPECT_EQ(g.entry_character(7), 26);
  std::vector<int32_t> battles;
  // Seven battles decide eight entries. The loop allows one more, so a tournament that fails to
  // end shows up as an extra element in the list.
  for (int b = 0; b < 8; ++b) {
    // Cleared before each set-up, so the 0x20 tested below, which marks the last battle, comes
    // from this battle.
    g.store(g.battle(kSideFlags), 0);
    ASSERT_EQ(g.setup(), 1) << b;
    g.call(symbols::sym_ProgInitWinCounts, {});
    const int32_t stage = g.sload(g.battle(kStage));
    EXPECT_TRUE(stage >= 1 && stage <= 29 && stage != 17) << stage;
    const int32_t side0 = g.represented(0), side1 = g.represented(1);
    // Packs both entry indices into one number: 203 is entry 2 against entry 3, and 3 is entry 0
    // against entry 3.
    battles.push_back(side0 * 100 + side1);
    // The human's side wins; between computers side 1.
    g.call(symbols::sym_ProgRecordResult, {side0 == 0 ? 0u : 1u});
    if ((g.load(g.battle(kSideFlags)) & 0x20) != 0) break;
  }
  // Side 1 wins between computers, so entries 0, 3, 5 and 7 survive the first round. Then 0 beats
  // 3 and 7 beats 5, which leaves 0 against 7.
  EXPECT_EQ(battles, (std::vector<int32_t>{1, 203, 405, 607, 3, 507, 7})) << "three rounds: 4 battles, 2, the final";
  EXPECT_EQ(g.wins(0), 3);
  // The judge answers 2 for a rule that is won, 1 for placed and 0 for failed.
  EXPECT_EQ(g.scall(symbols::sym_ProgJudgeRule, {}), 2);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleFinished, {}), 1);
  EXPECT_EQ(g.sload(symbols::sym_Mode3OutcomeOverride), -1) << "the judge clears the override";
  EXPECT_EQ(g.spent(1), 1u);
  // Lost in the second round: two wins of a target of three, placed with field 8 at 2.
  g.store8(Mode3Guest::entry(0) + 29, 2);
  EXPECT_EQ(g.scall(symbols::sym_ProgJudgeRule, {}), 1);
  g.store8(Mode3Guest::entry(0) + 29, 1);
  EXPECT_EQ(g.scall(symbols::sym_ProgJudgeRule, {}), 0);
}

TEST(Mode3Tournament, KnockoutOfSixLeavesUnusedSlotsEmpty) {
  Mode3Guest g;
  g.rule(11, kKnockout | kSingles, 6, opponents(30, 5));
  g.set_player(0, 2);
  ASSERT_EQ(g.start(11), 1);
  // The opponents are placed in used slots in order and skip slot 3, so the third opponent, 32,
  // lands in slot 4.
  const int32_t want[8] = {2, 30, 31, 0, 32, 33, 34, 0};
  for (u32 n = 0; n < 8; ++n) EXPECT_EQ(g.entry_character(n), want[n]) << n;
  // The last member of each group has no opponent beside it, so slots 2 and 6 are paired with -1.
  EXPECT_EQ(g.pair(1, 1), -1) << "slot 3 stays empty";
  EXPECT_EQ(g.pair(3, 0), 6);
  EXPECT_EQ(g.pair(3, 1), -1);
}

TEST(Mode3Tournament, RankingSharesPlaces) {
  Mode3Guest g;
  g.rule(12, kRoundRobin | kSingles, 4, opponents(40, 3));
  g.set_player(0, 3);
  ASSERT_EQ(g.start(12), 1);
  const int32_t wins[4] = {3, 1, 3, 0};
  for (u32 n = 0; n < 4; ++n) g.store8(Mode3Guest::entry(n) + 29, static_cast<u32>(wins[n]));
  g.store(g.battle(kSideFlags), 0x20);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleFinished, {}), 1);
  // A place is one more than the number of entries with more wins. Entries 0 and 2 share place 1,
  // entry 1 has two entries ahead of it and takes 3, and entry 3 takes 4.
  const int32_t places[4] = {1, 3, 1, 4};
  for (u32 n = 0; n < 4; ++n) EXPECT_EQ(g.sload8(Mode3Guest::entry(n) + 31), places[n]) << n;
  // Ranking records are 6 bytes long, and the record after the last one begins with -1.
  EXPECT_EQ(g.sload16(symbols::sym_GameMode3 + kRanking + 6 * 4), -1) << "four records";
  EXPECT_EQ(g.scall(symbols::sym_ProgJudgeRule, {}), 2) << "no one has more wins than the human";
  // Four wins put entry 1 ahead of the human's three, which turns the verdict from won to failed.
  // The tie with entry 2 did not matter.
  g.store8(Mode3Guest::entry(1) + 29, 4);
  EXPECT_EQ(g.scall(symbols::sym_ProgJudgeRule, {}), 0);
  // Without the last-battle flag and with time left, the rule goes on.
  g.store(g.battle(kSideFlags), 0);
  g.store(g.battle(kTimeLeft), 5);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleFinished, {}), 0);
}

TEST(Mode3Tournament, SeriesNeverSpendsAndTeamsBySaveWord) {
  struct Case {
    u32 rule;
    u32 progress;
    int32_t side2, side3;
  };
  // Player 0 is character 4 in each case, and the saved word is set in one case to 2. That word
  // moves player 3 from side 3 to side 2, while rule 55 puts both of these players on side 1.
  for (const Case& c : {Case{20, 0, 2, 3}, Case{20, 2, 2, 2}, Case{55, 0, 1, 1}}) {
    Mode3Guest g;
    g.rule(c.rule, kSeries | kSingles, 4, opponents(50, 3));
    g.set_player(0, 4);
    g.store(Mode3Guest::save(kProgress + 4 * 6), c.progress);
    ASSERT_EQ(g.start(c.rule), 1);
    EXPECT_EQ(g.load(g.battle(kSubMode)), 5u);
    ASSERT_EQ(g.setup(), 1);
    EXPECT_EQ(g.sload(Mode3Guest::player(2) + kEntrySide), c.side2);
    EXPECT_EQ(g.sload(Mode3Guest::player(3) + kEntrySide), c.side3);
    const int32_t stage = g.sload(g.battle(kStage));
    EXPECT_TRUE(stage >= 51 && stage <= 54) << stage;
    g.call(symbols::sym_ProgInitWinCounts, {});
    EXPECT_EQ(g.scall(symbols::sym_ProgJudgeRule, {}), 0);
    g.call(symbols::sym_ProgRecordResult, {1});
    EXPECT_EQ(g.spent(0), 0u) << "a series marks no loser";
    // A loss followed by a win still gives the verdict 2, since one win by the human settles a
    // series.
    g.call(symbols::sym_ProgRecordResult, {0});
    EXPECT_EQ(g.scall(symbols::sym_ProgJudgeRule, {}), 2);
  }
}

TEST(Mode3Tournament, StagesAndLevels) {
  Mode3Guest g;
  std::set<int32_t> stages;
  // One guest serves all 300 rounds, because the random state has to move on: a new guest would
  // repeat the same stage. Many rounds are needed for both ends, 1 and 29, to be drawn.
  for (int i = 0; i < 300; ++i) {
    g.rule(13, kRoundRobin | kSingles, 2, opponents(60, 1));
    g.set_player(0, 6);
    g.store(g.battle(kIndex), 0);
    ASSERT_EQ(g.start(13), 1);
    ASSERT_EQ(g.setup(), 1);
    stages.insert(g.sload(g.battle(kStage)));
  }
  EXPECT_EQ(stages.count(17), 0u);
  EXPECT_EQ(*stages.begin(), 1);
  EXPECT_EQ(*stages.rbegin(), 29);
  // These two opponents replace the ordinary draw: 79 has a fixed stage, and 77 draws from 51 to
  // 54.
  for (int32_t special : {79, 77}) {
    g.rule(14, kRoundRobin | kSingles, 2, opponents(special, 1));
    ASSERT_EQ(g.start(14), 1);
    ASSERT_EQ(g.setup(), 1);
    const int32_t stage = g.sload(g.battle(kStage));
    if (special == 79) EXPECT_EQ(stage, 55);
    else EXPECT_TRUE(stage >= 51 && stage <= 54) << stage;
  }
  // Round robin v = 5, difficulty option 3 plus the rule's group 2: byte 5 + 5 - 2 = 8, level 144.
  g.rule(15, kRoundRobin | kSingles, 2, opponents(60, 1), {}, 2);
  g.store(symbols::sym_GameOptions + 0x1A38, 3);
  ASSERT_EQ(g.start(15), 1);
  ASSERT_EQ(g.setup(), 1);
  for (u32 p = 0; p < 4; ++p) EXPECT_EQ(g.sload(Mode3Guest::player(p) + kEntryLevel), 144) << p;
  // A round robin of two has a single match, so its first set-up already carries the last-battle
  // flag 0x20. The mask leaves out the flags this test does not cover.
  EXPECT_EQ(g.load(g.battle(kSideFlags)) & 0x2F, 0x23u) << "sides single, and the last battle";
  g.set_player(0, 6, 1);
  g.rule(15, kRoundRobin | kSingles, 2, opponents(60, 1), {}, 2);
  ASSERT_EQ(g.start(15), 1);
  // Makes entry 0 a computer entry after the start, so the set-up finds no human on either side.
  g.store(Mode3Guest::entry(0) + 20, 1);
  ASSERT_EQ(g.setup(), 1);
  EXPECT_EQ(g.sload(Mode3Guest::player(0) + kEntryLevel), 255) << "no human plays";
  EXPECT_EQ(g.call(symbols::sym_ProgMode3Query, {0}), 1u) << "both sides' entries are the computer's";
  struct Level {
    u32 d, s;
    int32_t want;
  };
  for (const Level& l : {Level{0, 0, 0}, Level{0, 1, 0}, Level{0, 2, 16}, Level{11, 10, 255}, Level{12, 0, 0}}) {
    EXPECT_EQ(g.scall(symbols::sym_GdLevelFromDifficulty, {l.d, l.s}), l.want) << l.d << "/" << l.s;
  }
}

TEST(Mode3Tournament, TwoGroupsBySpentMembers) {
  Mode3Guest g;
  // The human's group: conditions rows 0-1; the opponents: participant rows 0-2.
  g.rule(16, kGroupsA | kSingles, 0, opponents(70, 3), {{8, 0, 0, 0, 0}, {9, 0, 0, 0, 0}});
  ASSERT_EQ(g.start(16), 1);
  EXPECT_EQ(g.load(g.battle(kSubMode)), 3u);
  EXPECT_EQ(g.count(), 2) << "group B's filled pairs, counted every second entry";
  EXPECT_EQ(g.entry_character(32), 70);
  ASSERT_EQ(g.setup(), 1);
  EXPECT_EQ(g.represented(0), 0);
  EXPECT_EQ(g.represented(1), 32);
  // The beaten opponent is marked spent and the next set-up moves on to the following entry, from
  // 32 to 33. The human's entry 0 stays in place.
  g.call(symbols::sym_ProgRecordResult, {0});
  EXPECT_EQ(g.spent(32), 1u);
  ASSERT_EQ(g.setup(), 1);
  EXPECT_EQ(g.represented(1), 33);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleFinished, {}), 0);
  // Marking the remaining two by hand empties the opposing group, which ends the rule in the
  // human's favour.
  for (u32 n : {33u, 34u}) g.store8(Mode3Guest::entry(n) + 30, 1);
  EXPECT_EQ(g.scall(symbols::sym_ProgRuleFinished, {}), 1);
  EXPECT_EQ(g.scall(symbols::sym_ProgJudgeRule, {}), 2);
  EXPECT_EQ(g.setup(), 0) << "no opponent is left";
}

TEST(Mode3Tournament, OutOfRangeMatchIndexWritesNothing) {
  Mode3Guest g;
  g.rule(17, kRoundRobin | kSingles, 3, opponents(60, 2));
  g.set_player(0, 6);
  ASSERT_EQ(g.start(17), 1);
  // 32 is the first index past the pair table, and 0xFFFFFFFF is -1 when read as signed.
  for (u32 index : {32u, 0xFFFFFFFFu, 1000u}) {
    g.store(g.battle(kIndex), index);
    EXPECT_EQ(g.setup(), 0) << index;
    // The result call has to check the index too. A result byte written at index 32 would fall on
    // the cursor at 0x8A4, which is why the cursor is compared below.
    g.call(symbols::sym_ProgRecordResult, {0});
  }
  for (u32 n = 0; n < 32; ++n) EXPECT_EQ(g.load8(symbols::sym_GameMode3 + kResults + n), 0xFFu);
  EXPECT_EQ(g.load(symbols::sym_GameMode3 + kCursor), 0u);
  // Two groups taken in turn: a match past the groups' 32 entries sets up nothing.
  g.rule(18, kGroupsB, 0, opponents(60, 2, 2), {{8, 0, 0, 0, 0}, {}, {9, 0, 0, 0, 0}});
  ASSERT_EQ(g.start(18), 1);
  // Character 44 belongs to neither group, so it is still there only if the refused set-ups wrote
  // nothing.
  g.set_player(0, 44);
  for (u32 index : {16u, 1000u, 0xFFFFFFFFu}) {
    g.store(g.battle(kIndex), index);
    EXPECT_EQ(g.setup(), 0) << index;
    EXPECT_EQ(g.sload(Mode3Guest::player(0) + kEntryCharacter), 44) << "the players are left alone";
  }
  g.store(g.battle(kIndex), 1);
  EXPECT_EQ(g.setup(), 1);
  EXPECT_EQ(g.sload(Mode3Guest::player(0) + kEntryCharacter), 9);
  EXPECT_EQ(g.represented(1), 34);
}

// The bracket size of a count: the smallest power of two, at least 2, not below it; a
// negative count asks for the entry count's. The round and cursor as signed 16-bit values.
TEST(Mode3Tournament, BracketSizesAndBracketWords) {
  Mode3Guest g;
  const auto model = [](int64_t want) {
    // Worked out in 64 bits because 0x40000001 rounds up to 0x80000000, which no longer fits a
    // signed 32-bit value.
    int64_t size = 2;
    while (size < want) size *= 2;
    return static_cast<u32>(size);
  };
  for (const int64_t count : {0LL, 1LL, 2LL, 3LL, 4LL, 5LL, 8LL, 9LL, 53LL, 64LL, 65LL, 1000LL, 0x40000000LL,
                              0x40000001LL, 0x7FFFFFFFLL}) {
    EXPECT_EQ(g.call(symbols::sym_ProgBracketPow2, {static_cast<u32>(count)}), model(count)) << count;
  }
  // The stored entry count replaces a negative argument, whatever its size: 33 and 53 entries both
  // give 64.
  for (const int32_t entries : {0, 1, 5, 33, 53, 64}) {
    g.store16(symbols::sym_GameMode3 + kEntryCount, static_cast<u32>(entries));
    for (const int32_t negative : {-1, -64, INT32_MIN}) {
      EXPECT_EQ(g.call(symbols::sym_ProgBracketPow2, {static_cast<u32>(negative)}), model(entries))
          << entries << " entries, count " << negative;
    }
  }
  // The round is stored as a full word, but its low half alone is returned, with its sign: 0x18003
  // becomes 0x8003, which is -32765.
  const std::pair<u32, int32_t> rounds[] = {{0, 0}, {3, 3}, {0x18003, -32765}, {0xFFFF, -1}, {0x7FFF, 32767}};
  for (const auto& [round, answer] : rounds) {
    g.store(symbols::sym_GameMode3 + kCursor + 4, round);
    EXPECT_EQ(g.scall(symbols::sym_ProgGetBracketStage, {}), answer) << round;
  }
  for (const int32_t cursor : {0, 12, -3, 32767, -32768}) {
    g.store16(symbols::sym_GameMode3 + kCursor, static_cast<u32>(cursor));
    EXPECT_EQ(g.scall(symbols::sym_ProgGetBracketPos, {}), cursor);
  }
}

// Each coin toss answers the side it records: the match's result byte and the side's wins.
TEST(Mode3Tournament, CoinTossesAnswerTheSideTheyRecord) {
  Mode3Guest g;
  g.rule(12, kRoundRobin | kSingles, 4, opponents(40, 3));
  g.set_player(0, 3);
  ASSERT_EQ(g.start(12), 1);
  ASSERT_EQ(g.setup(), 1);
  g.call(symbols::sym_ProgInitWinCounts, {});
  // The set-up runs once, so the two players stand for the same entries through every toss.
  // Changing the match index below moves the result byte but not the entries whose wins are
  // counted.
  const int32_t entry[2] = {g.represented(0), g.represented(1)};
  ASSERT_GE(entry[0], 0);
  ASSERT_GE(entry[1], 0);
  std::set<u32> sides;
  const u32 tosses[] = {symbols::sym_ProgAutoResultBlank, symbols::sym_ProgAutoResultSides, symbols::sym_ProgAutoResult};
  for (u32 round = 0; round < 8; ++round) {
    for (u32 i = 0; i < 3; ++i) {
      // Four entries play six matches, so the 24 tosses write each result byte four times.
      const u32 match = (round * 3 + i) % 6;
      g.store(g.battle(kIndex), match);
      const int32_t before[2] = {g.wins(static_cast<u32>(entry[0])), g.wins(static_cast<u32>(entry[1]))};
      const u32 side = g.call(tosses[i], {0, 0});
      ASSERT_LE(side, 1u) << i;
      sides.insert(side);
      EXPECT_EQ(g.load8(symbols::sym_GameMode3 + kResults + match), side) << i;
      EXPECT_EQ(g.wins(static_cast<u32>(entry[side])), before[side] + 1) << i;
      // The losing side is compared as well, so a toss that credits both sides fails.
      EXPECT_EQ(g.wins(static_cast<u32>(entry[1 - side])), before[1 - side]) << i;
    }
  }
  EXPECT_EQ(sides.size(), 2u) << "both sides win some tosses";
}

TEST(Mode3ResultStep, StatesAndTheirFlags) {
  struct Case {
    const char* name;
    u32 rule;
    u32 human_wins;   // of a series: 1 won, 0 failed
    u32 time_left;
    bool finished;
    int32_t state;
    bool cleared, final_won, final_done, first_done;
  };
  // States 9 and 11 are the rule won and the rule ended without a win, and 8 means more battles
  // follow. A clock at 0 ends in 11 even though the human has the win.
  const std::vector<Case> cases = {
      {"not over", 3, 1, 5, false, 8, false, false, false, false},
      {"won", 3, 1, 5, true, 9, true, false, false, false},
      {"won the final rule", 54, 1, 5, true, 9, true, true, false, false},
      {"failed", 3, 0, 5, true, 11, false, false, false, true},
      {"failed a rule from 50", 51, 0, 5, true, 11, false, false, false, false},
      {"won with the clock at 0", 55, 1, 0, true, 11, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mode3Guest g;
    // The format decides whether the rule is over: a series ends with this one battle, while two
    // groups still have members left.
    g.rule(c.rule, c.finished ? kSeries | kSingles : kGroupsB | kSingles, 4, opponents(50, 3));
    g.set_player(0, 4);
    ASSERT_EQ(g.start(c.rule), 1);
    g.store8(Mode3Guest::entry(0) + 29, c.human_wins);
    g.store(g.battle(kTimeLeft), c.time_left);
    g.store(g.battle(kResultState), 8);
    EXPECT_EQ(g.scall(symbols::sym_BtlMode3ResultStep, {}), c.state);
    EXPECT_EQ(g.sload(g.battle(kResultState)), c.state);
    // The match index moves on to 1 only when another battle follows.
    EXPECT_EQ(g.load(g.battle(kIndex)), c.finished ? 0u : 1u);
    // Rule 54 is bit 6 of byte 6 in the cleared flags.
    EXPECT_EQ((g.load8(Mode3Guest::save(kFlags56c + c.rule / 8)) >> (c.rule % 8) & 1) != 0, c.cleared);
    EXPECT_EQ(g.unlocked(643), c.final_won);
    EXPECT_EQ(g.unlocked(644), c.final_done);
    EXPECT_EQ(g.unlocked(640), c.first_done);
    EXPECT_EQ(g.unlocked(641), c.first_done);
  }
  Mode3Guest g;
  g.rule(4, kSeries | kSingles, 4, opponents(50, 3));
  g.set_player(0, 4);
  ASSERT_EQ(g.start(4), 1);
  g.store(g.battle(kResultState), 7);
  // No battle was set up for this guest, so player 0 is pointed at its entry by hand before the
  // win counts are started.
  g.store(Mode3Guest::player(0) + kEntryTournament, Mode3Guest::entry(0));
  EXPECT_EQ(g.scall(symbols::sym_BtlMode3ResultStep, {}), 7);
  EXPECT_EQ(g.wins(0), 0) << "the win counts start";
  g.store(g.battle(kResultState), 5);
  EXPECT_EQ(g.scall(symbols::sym_BtlMode3ResultStep, {}), 5);
  EXPECT_EQ(g.represented(1), 1) << "the next battle is set up";
}

TEST(Mode3ResultStep, OutcomeCodesOfModeThree) {
  struct Case {
    const char* name;
    u32 flags, round_flags;
    int32_t code;
    int32_t state;
    u32 mode_after;
  };
  const std::vector<Case> cases = {
      {"won", 0x200, 0, 8, 9, 3},     {"won by mark 0x2000", 0x2000, 0, 8, 9, 3},
      {"lost", 0x100, 0, 14, 9, 3},   {"given up", 0, 0x20, 1, 0, 1},
      {"going on", 0, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mode3Guest g;
    g.rule(4, kSeries | kSingles, 4, opponents(50, 3));
    g.set_player(0, 4);
    ASSERT_EQ(g.start(4), 1);
    // Entry 0 already has the one win a series needs, and the step judges by wins. The state
    // therefore becomes 9 in the lost case too, while the outcome code still tells the two apart.
    g.store8(Mode3Guest::entry(0) + 29, 1);
    g.store(g.battle(kTimeLeft), 9);
    g.store(g.battle(kScene), 12);
    g.store(g.battle(kBattleFlags), c.flags);
    g.store(g.battle(kRoundFlags), c.round_flags);
    EXPECT_EQ(g.scall(symbols::sym_BtlOutcomeCode, {}), c.code);
    EXPECT_EQ(g.sload(g.battle(kResultState)), c.state);
    EXPECT_EQ(g.load(g.battle(kMode)), c.mode_after);
    EXPECT_EQ(g.load(g.battle(44)) & 2, 2u) << "reported";
  }
}

TEST(Mode3Setup, GameModeThreeBattlesAndTheirClock) {
  struct Case {
    u32 rule, flags;
    int32_t participants;
    u32 progress;
    int32_t limit;
  };
  // The limit depends on rule, format, participants and the progress word. For a series of rule 3,
  // progress 2 gives 10800 and progress 1 gives 12600, and rule 50 gets 10800 with progress 1. A
  // limit of -1 means that no time is set, as for rule 55 or for a knockout with progress 0.
  const Case cases[] = {
      {3, kSeries | kSingles, 4, 2, 10800}, {3, kSeries | kSingles, 4, 1, 12600}, {3, kRoundRobin | kSingles, 6, 2, 32400},
      {3, kRoundRobin | kSingles, 4, 1, 32400}, {3, kKnockout | kSingles, 32, 1, 41400},
      {3, kKnockout | kSingles, 8, 2, 21600}, {3, kKnockout | kSingles, 4, 2, 16200}, {3, kKnockout | kSingles, 2, 1, 12600},
      {3, kKnockout | kSingles, 16, 1, -1}, {3, kKnockout | kSingles, 8, 0, -1}, {50, kSeries | kSingles, 4, 1, 10800},
      {54, kSeries | kSingles, 4, 1, 9000}, {55, kSeries | kSingles, 4, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule * 1000 + c.flags * 10 + c.progress);
    Mode3Guest g;
    g.rule(c.rule, c.flags, c.participants, opponents(60, c.participants - 1));
    g.store16(Mode3Guest::working(c.rule) + 2, 3);
    g.set_player(0, 6);
    // The word belongs to character 6, the one player 0 uses, so it has to follow any change of
    // that character.
    g.store(Mode3Guest::save(kProgress + 4 * 6), c.progress);
    ASSERT_EQ(g.start(c.rule), 1);
    // The start comes first because the reset takes the time from the current rule and its format.
    // The battle set-up then follows with the clock already in place.
    g.call(symbols::sym_GdResetModeData, {3});
    EXPECT_EQ(g.sload(g.battle(kTimeLeft)), c.limit);
    EXPECT_EQ(g.scall(symbols::sym_GdSetupBattle, {3, 0}), 0);
    EXPECT_EQ(g.represented(0), 0);
    EXPECT_EQ(g.wins(0), 0) << "the set-up starts the win counts";
    EXPECT_EQ(g.sload(g.battle(64)), 0);
  }
}

}  // namespace
}  // namespace battle_test
