// The battle's starts by stage and mode, the entries' team and costume fixes, the set-up steps
// that start nothing, and the flow task's phase message.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Byte offsets of words in the battle block, turned into guest addresses by g.battle(). kCounters
// and kUntouched each cover two neighbouring words, so the tests also use the offset plus 4; of
// kCountersMark only the low byte is compared.
constexpr u32 kFlowPhase = 8, kOptions = 36, kSetupFlags = 40, kCountersMark = 72, kCounters = 76, kWord88 = 88,
              kBattleCounter = 92, kUntouched = 176, kFogOwner = 268;
// Offsets inside one entry, used through entry(p, offset) for the four entries 0 to 3.
constexpr u32 kEntryTeam = 336, kEntry316 = 316, kEntry356 = 356;
constexpr u32 kRoundsOption = 0x1A1C, kTimeOption = 0x1A34;
constexpr u32 kMainState = 0x54, kMainLoopWord = 0x5C;

// These helpers return guest addresses, not values: each result still has to go through load,
// sload or store. The first three lie in the player entries' block, outside the battle block,
// which is why the round count exists in two places.
u32 round_seconds() { return symbols::sym_GamePlayerEntries + 1772; }
u32 rounds_copy() { return symbols::sym_GamePlayerEntries + 1776; }
u32 host_mode() { return symbols::sym_GamePlayerEntries + 1764; }
u32 option(u32 offset) { return symbols::sym_GameOptions + offset; }

// Every stage keeps the round flags 0x1D000000 and starts the event state and its rule bytes.
void expect_common_ends(BattleGuest& g, const char* name) {
  // The flags are masked here because the stages differ in the other bits: the match start ends
  // with 0x1D000010 and the restart with 0x1D000050. Each test compares the full word itself where
  // it matters.
  EXPECT_EQ(g.load(g.battle(kRoundFlags)) & 0x1D000000u, 0x1D000000u) << name;
  EXPECT_EQ(g.load(g.battle(kFogOwner)), 0u) << name;
  // The low byte must be 0 and the next one 1. prepared() stores 0x0201, that is 1 and 2, so both
  // bytes have to be written for this to pass.
  EXPECT_EQ(g.load(symbols::sym_GameEventBlock) & 0xFFFF, 0x0100u) << name << ": rule bytes 0 and 1";
  EXPECT_EQ(g.load(symbols::sym_GameEventBlock + 4), 0u) << name << ": no event";
}

// Fills the checked words with values that differ from every expected result, so a stage that
// leaves one alone fails. With all round flags set beforehand, the word read afterwards shows
// which bits the stage lets through. Call it before the stage and before storing a test's own
// values for the same words.
BattleGuest& prepared(BattleGuest& g) {
  g.store(g.battle(kRoundFlags), 0xFFFFFFFFu);
  g.store(g.battle(kFogOwner), 0x1234);
  g.store(symbols::sym_GameEventBlock, 0x00000201u);
  g.store(symbols::sym_GameEventBlock + 4, 2);
  return g;
}

TEST(BattleFlow, ModeStartClearsTheRunAndSeatsFreeBattlesExtras) {
  for (const int32_t mode : {0, 6}) {
    BattleGuest g;
    prepared(g);
    g.store(g.battle(kMode), mode);
    for (const u32 w : {kWord88, kBattleCounter, kWord64}) g.store(g.battle(w), 7);
    g.store(g.battle(kOptions), 0xF);
    // 96 bytes are four score records of 24 bytes, one for each entry. The filler 0x55 is neither
    // 0 nor the float 1.0, so every word of a record must be rewritten.
    for (u32 w = 0; w < 96; w += 4) g.store(g.battle(kScores + w), 0x55);
    g.call(symbols::sym_BtlPhaseInit, {0});
    const std::string name = "mode " + std::to_string(mode);
    expect_common_ends(g, name.c_str());
    EXPECT_EQ(g.load(g.battle(kRoundFlags)), 0x1D000000u) << name;
    // 0xF becomes 0xC: the two low option bits are cleared and the two above them survive.
    EXPECT_EQ(g.load(g.battle(kOptions)), 0xCu) << name;
    for (const u32 w : {kWord88, kBattleCounter, kWord64}) EXPECT_EQ(g.load(g.battle(w)), 0u) << name << " +" << w;
    EXPECT_EQ(g.sload(host_mode()), mode) << name;
    for (u32 p = 0; p < 4; ++p) {
      const u32 r = g.battle(kScores + 24 * p);
      for (const u32 w : {0u, 4u, 8u, 12u, 16u}) EXPECT_EQ(g.load(r + w), 0u) << name << " record " << p << " +" << w;
      // The sixth word of a record is a float that starts at 1.0, unlike the five words before it,
      // which start at 0.
      EXPECT_EQ(g.real(r + 20), 1.0f) << name << " record " << p;
    }
    // Only mode 0 fills entries 2 and 3: both get character 1, with costumes 0 and 1 and teams 2
    // and 3, so each extra is on a team of its own. In mode 6 the same words must still be 0.
    for (u32 p = 2; p < 4; ++p) {
      const bool seated = mode == 0;
      EXPECT_EQ(g.load(entry(p, kEntryCharacter)), seated ? 1u : 0u) << name << " entry " << p;
      EXPECT_EQ(g.load(entry(p, kEntryCostume)), seated ? p - 2 : 0u) << name << " entry " << p;
      EXPECT_EQ(g.load(entry(p, kEntryTeam)), seated ? p : 0u) << name << " entry " << p;
      EXPECT_EQ(g.load(entry(p, kEntry316)), seated ? 100u : 0u) << name << " entry " << p;
      EXPECT_EQ(g.load(entry(p, kEntry356)), seated ? 0x80u : 0u) << name << " entry " << p;
    }
  }
}

// The mode, four_players and the two options are inputs; rounds_to_win, round_seconds and
// setup_flags are the values expected after the start. A round_seconds of -1 means no time limit.
struct MatchCase {
  const char* name;
  int32_t mode, sub_mode;
  bool four_players;
  u32 rounds_option, time_option;
  int32_t rounds_to_win, round_seconds;
  u32 setup_flags;
};

TEST(BattleFlow, MatchStartSetsRoundsToWinAndTheClockByMode) {
  // Before the start: two rounds to win are 7 and the round time 99 seconds.
  const MatchCase cases[] = {
      {"free battle: one round, its time kept", 0, 0, false, 1, 0, 1, 99, 0x200},
      {"mode 9 sets nothing up", 9, 0, false, 1, 2, 1, -1, 0},
      {"mode 9 with time option 5 keeps the time", 9, 0, false, 1, 5, 1, 99, 0},
      {"royale: the rounds option 1", 6, 0, false, 1, 4, 2, -1, 0x200},
      {"royale: the rounds option 0", 6, 0, false, 0, 5, 1, 99, 0x200},
      {"royale: the rounds option 2 keeps them", 6, 0, false, 2, 5, 7, 99, 0x200},
      {"royale with four players: one round", 6, 0, true, 1, 0, 1, -1, 0x200},
      {"mode 10: the rounds option", 10, 0, false, 1, 3, 2, -1, 0x200},
  };
  // Royale shows the rounds option traced: 0 gives 1 round to win, 1 gives 2, and 2 leaves the 7
  // stored beforehand. Four players override it, so option 1 then gives 1 and not 2. For the
  // clock, time option 5 leaves the 99 seconds, while the lower options used here give -1, except
  // in free battle, which keeps its time even with option 0.
  for (const MatchCase& c : cases) {
    BattleGuest g;
    g.call(symbols::sym_GdTablesInit, {});
    prepared(g);
    g.store(g.battle(kMode), c.mode);
    g.store(g.battle(kSubMode), c.sub_mode);
    g.store(g.battle(kBattleFlags), c.four_players ? kFourPlayers : 0);
    // 7 is a count that no option in the table produces, so finding it afterwards proves the word
    // was left alone. Its copy gets the same value, since both are expected to agree in every
    // case.
    g.store(g.battle(kRoundsToWin), 7);
    g.store(rounds_copy(), 7);
    g.store(round_seconds(), 99);
    g.store(option(kRoundsOption), c.rounds_option);
    g.store(option(kTimeOption), c.time_option);
    g.store(g.battle(kRoundTicks), 500);
    g.store(g.battle(kUntouched), 3);
    g.store(g.battle(kUntouched + 4), 3);
    g.call(symbols::sym_BtlPhaseInit, {1});
    expect_common_ends(g, c.name);
    // From all bits set, the common flags and 0x10 are what remains. The mode start ends without
    // 0x10.
    EXPECT_EQ(g.load(g.battle(kRoundFlags)), 0x1D000010u) << c.name;
    EXPECT_EQ(g.sload(g.battle(kRoundsToWin)), c.rounds_to_win) << c.name;
    EXPECT_EQ(g.sload(rounds_copy()), c.rounds_to_win) << c.name;
    EXPECT_EQ(g.sload(round_seconds()), c.round_seconds) << c.name;
    // Only bit 0x200 is looked at, so other set-up flags may change without failing this test.
    // Mode 9 is the one mode here that leaves it clear.
    EXPECT_EQ(g.load(g.battle(kSetupFlags)) & 0x200, c.setup_flags) << c.name;
    EXPECT_EQ(g.load(g.battle(kRoundTicks)), 0u) << c.name;
    EXPECT_EQ(g.load(g.battle(kUntouched)), 0u) << c.name;
    EXPECT_EQ(g.load(g.battle(kUntouched + 4)), 0u) << c.name;
  }
}

// round_seconds is in seconds, but time_left is in ticks at 30 a second, with -1 for no limit. The
// flags are the whole round flag word before and after the stage.
struct RoundCase {
  const char* name;
  int32_t mode, round_seconds;
  u32 round_flags_before, round_flags_after;
  int32_t time_left;
};

TEST(BattleFlow, RoundStartSetsTheTimeLeftByMode) {
  const RoundCase cases[] = {
      {"seconds x 30", 6, 60, 0, 0, 1800},
      {"no limit", 6, -1, 0, 0, -1},
      {"zero seconds: no limit", 0, 0, 0, 0, -1},
      {"mode 3 keeps the clock", 3, 60, 0, 0, 150},
      {"mode 5: endless, no limit", 5, 60, 0, 0x100000, -1},
      {"modes 1 and 8: no limit", 8, 60, 0, 0, -1},
      {"mode 1", 1, 60, 0, 0, -1},
      {"the endless mark carried to the round", 6, 60, 0x200000, 0x100000, 1800},
      {"flags kept by the round mask and the kept bits", 6, 60, 0xFFFFFFFFu, 0x3D5007FBu | 0x100000u, 1800},
  };
  // The endless flag 0x100000 and the time limit are separate. Mode 5 sets the flag and removes
  // the limit, but a mark 0x200000 left from before only turns into the flag: in mode 6 the round
  // still gets 60 x 30 = 1800 ticks.
  for (const RoundCase& c : cases) {
    BattleGuest g;
    g.store(g.battle(kMode), c.mode);
    g.store(round_seconds(), c.round_seconds);
    g.store(g.battle(kRoundFlags), c.round_flags_before);
    // 150 ticks is what mode 3 must still show afterwards. It equals neither 1800 nor -1, so a
    // clock that was set anew cannot be taken for a kept one.
    g.store(g.battle(kTimeLeft), 150);
    g.store(g.battle(kRoundTicks), 900);
    g.store(g.battle(kBattleFlags), 0x10000001u);
    g.call(symbols::sym_BtlPhaseInit, {2});
    // In the last case all bits are set before. The mark 0x200000 is gone from the result, as are
    // 0x4 and 0x800, while 0x100000 is present; it is already part of 0x3D5007FB, so the OR in the
    // table only spells it out.
    EXPECT_EQ(g.load(g.battle(kRoundFlags)), c.round_flags_after) << c.name;
    EXPECT_EQ(g.sload(g.battle(kTimeLeft)), c.time_left) << c.name;
    EXPECT_EQ(g.load(g.battle(kRoundTicks)), 0u) << c.name;
    // 0x10000001 becomes 1: the round start drops the high battle flag and must leave the low one.
    EXPECT_EQ(g.load(g.battle(kBattleFlags)), 1u) << c.name;
  }
}

TEST(BattleFlow, RestartKeepsTwoRoundFlagsAndResetsTheStageCounters) {
  BattleGuest g;
  prepared(g);
  g.store(g.battle(kWord64), 2);
  g.store(g.battle(kRoundTicks), 40);
  g.store(g.battle(kCounters), 5);
  g.store(g.battle(kCounters + 4), 6);
  g.call(symbols::sym_BtlPhaseInit, {3});
  expect_common_ends(g, "restart");
  // Besides the common flags, 0x10 and 0x40 remain: one bit more than after a match start.
  EXPECT_EQ(g.load(g.battle(kRoundFlags)), 0x1D000050u);
  EXPECT_EQ(g.load(g.battle(kWord64)), 0u);
  EXPECT_EQ(g.load(g.battle(kRoundTicks)), 0u);
  EXPECT_EQ(g.load(g.battle(kCountersMark)) & 0xFF, 1u);
  EXPECT_EQ(g.load(g.battle(kCounters)), 0u);
  EXPECT_EQ(g.load(g.battle(kCounters + 4)), 0u);

  // A new guest is needed because the restart has already changed the first one. Stage 4 leaves
  // the round flags whole, yet the fog owner and the event state are still reset, so that part
  // does not depend on the stage.
  BattleGuest other;
  prepared(other);
  other.call(symbols::sym_BtlPhaseInit, {4});
  EXPECT_EQ(other.load(other.battle(kRoundFlags)), 0xFFFFFFFFu) << "another stage changes the flags not";
  expect_common_ends(other, "stage 4");
}

// characters are stored before the call, with 0 for an empty entry; teams are the values expected
// after it.
struct TeamCase {
  const char* name;
  u32 side_flags;
  int32_t mode, sub_mode;
  u32 characters[4];
  u32 teams[4];
};

TEST(BattleFlow, TeamsFollowTheSideFlags) {
  // Before: the entries' teams are 9, 8, 7, 6.
  const TeamCase cases[] = {
      {"no side flags", 0, 6, 0, {1, 2, 3, 4}, {9, 8, 7, 6}},
      {"0x1 and 0x2", 0x3, 6, 0, {1, 2, 3, 4}, {0, 1, 0, 1}},
      {"0x4 alone", 0x4, 6, 0, {1, 2, 3, 4}, {0, 8, 0, 6}},
      {"0x8 alone", 0x8, 6, 0, {1, 2, 3, 4}, {9, 1, 7, 1}},
      {"entry 0 empty: entry 2 copies its team", 0x1, 6, 0, {0, 2, 3, 4}, {9, 8, 9, 6}},
      {"entry 3 empty keeps its team", 0x2, 6, 0, {1, 2, 3, 0}, {9, 1, 7, 6}},
      {"mode 2 sub-mode 1 leaves them", 0xF, 2, 1, {1, 2, 3, 4}, {9, 8, 7, 6}},
      {"mode 2 sub-mode 2 assigns", 0xF, 2, 2, {1, 2, 3, 4}, {0, 1, 0, 1}},
  };
  // Bits 0x1 and 0x4 act on entries 0 and 2 and give team 0; 0x2 and 0x8 act on entries 1 and 3
  // and give team 1. With flag 0x1 and entry 0 empty, entry 0 keeps 9 and entry 2 takes that 9
  // over its own 7.
  for (const TeamCase& c : cases) {
    BattleGuest g;
    g.store(g.battle(kSideFlags), c.side_flags);
    g.store(g.battle(kMode), c.mode);
    g.store(g.battle(kSubMode), c.sub_mode);
    for (u32 p = 0; p < 4; ++p) {
      g.store(entry(p, kEntryCharacter), c.characters[p]);
      // The starting teams 9, 8, 7 and 6 are all different and never 0 or 1, so an assigned team,
      // a copied one and an untouched one can be told apart.
      g.store(entry(p, kEntryTeam), 9 - p);
    }
    g.call(symbols::sym_BtlAssignTeams, {});
    for (u32 p = 0; p < 4; ++p) EXPECT_EQ(g.load(entry(p, kEntryTeam)), c.teams[p]) << c.name << " entry " << p;
  }
}

struct CostumeCase {
  const char* name;
  int32_t mode;
  bool four_players;
  u32 characters[4], costumes[4], after[4];
};

TEST(BattleFlow, OpposingEntriesInOneCostumeGetAnother) {
  const CostumeCase cases[] = {
      {"0 becomes 1, also between two empty entries", 6, false, {5, 5, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1}},
      {"1 becomes 0", 6, false, {5, 5, 6, 7}, {1, 1, 2, 3}, {1, 0, 2, 3}},
      {"2 becomes 0", 6, false, {5, 5, 6, 7}, {2, 2, 2, 3}, {2, 0, 2, 3}},
      {"3 stays", 6, false, {5, 5, 6, 7}, {3, 3, 2, 4}, {3, 3, 2, 4}},
      {"other characters stay", 6, false, {5, 6, 7, 8}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"entry 2 against 3", 6, false, {5, 6, 7, 7}, {0, 1, 1, 1}, {0, 1, 1, 0}},
      {"pairs in order: entry 3 changes after 0 and again after 2", 6, false, {5, 5, 5, 5}, {0, 1, 1, 0}, {0, 0, 1, 0}},
      {"four players keep them", 6, true, {5, 5, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"mode 2 keeps them", 2, false, {5, 5, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  // The last case of four equal characters shows the order. Costumes 0, 1, 1, 0: entry 0 meets
  // entry 3 and turns it to 1; entry 2, in costume 1, then turns entry 1 to 0 and entry 3 back to
  // 0, giving 0, 0, 1, 0. Entry 0 is not compared again after that. In a clash it is the entry
  // with the odd number that changes.
  for (const CostumeCase& c : cases) {
    BattleGuest g;
    g.store(g.battle(kMode), c.mode);
    g.store(g.battle(kBattleFlags), c.four_players ? kFourPlayers : 0);
    for (u32 p = 0; p < 4; ++p) {
      g.store(entry(p, kEntryCharacter), c.characters[p]);
      g.store(entry(p, kEntryCostume), c.costumes[p]);
    }
    g.call(symbols::sym_BtlResolveCostumeClash, {});
    for (u32 p = 0; p < 4; ++p) EXPECT_EQ(g.load(entry(p, kEntryCostume)), c.after[p]) << c.name << " entry " << p;
  }
}

TEST(BattleFlow, Flag80StaysClearInSurvivalAndMarkedTournaments) {
  struct Case {
    int32_t mode;
    u32 flags, after;
  } const cases[] = {{6, 0, 0x80}, {5, 0x80, 0}, {3, 0, 0x80}, {3, 0x20000000u, 0x20000000u}, {4, 0x20000000u, 0x20000080u}};
  // Mode 5 starts with 0x80 set and must end at 0, so the call also clears the flag. The mark
  // 0x20000000 holds it back in mode 3 only: in mode 4 the same mark ends as 0x20000080.
  for (const Case& c : cases) {
    BattleGuest g;
    g.store(g.battle(kMode), c.mode);
    g.store(g.battle(kBattleFlags), c.flags);
    g.call(symbols::sym_BtlSetFlag80, {});
    EXPECT_EQ(g.load(g.battle(kBattleFlags)), c.after) << "mode " << c.mode << " flags " << c.flags;
  }
}

TEST(BattleFlow, PackageQueryFollowsTheEntrysCharacter) {
  BattleGuest g;
  g.store(entry(1, kEntryCharacter), 12);
  EXPECT_EQ(g.call(symbols::sym_BtlPlayerHasPackage, {1}), 1u);
  EXPECT_EQ(g.call(symbols::sym_BtlPlayerHasPackage, {0}), 0u) << "no character";
  g.store(entry(2, kEntryCharacter), 200);
  EXPECT_EQ(g.call(symbols::sym_BtlPlayerHasPackage, {2}), 0u) << "a character beyond the table";
  EXPECT_EQ(g.call(symbols::sym_BtlPlayerHasPackage, {4}), 0u) << "no entry 4";
}

TEST(BattleFlow, SetupStepsWithoutASourceStartNothing) {
  BattleGuest g;
  // Two words watched for changes. Both get recognisable values first, so that a step which writes
  // even a 0 is noticed.
  const u32 owner = symbols::sym_GameSysWork + 0x370, code = symbols::sym_GameSysWork + 0x170;
  g.store(owner, 0x1234);
  g.store(code, 77);
  // Extra scripts 100 and 201 lie between the ranges; 10 and 21 name slots without a fighter,
  // 22 a slot beyond the table.
  for (const u32 a : {100u, 201u, 302u, 10u, 21u, 22u, 9u}) {
    g.call(symbols::sym_BtlSetupStep, {4, a, 0});
    EXPECT_EQ(g.load(owner), 0x1234u) << "script " << a;
    EXPECT_EQ(g.load(code), 77u) << "script " << a;
  }
  for (const u32 step : {5u, 6u, 7u, 0xFFFFFFFFu}) g.call(symbols::sym_BtlSetupStep, {step, 0, 0});
  EXPECT_EQ(g.load(owner), 0x1234u) << "steps 5 to 7 do nothing";
  // A player whose entry has no character, and an alternative character 0: no fighter, the
  // owner word cleared.
  g.call(symbols::sym_BtlSetupStep, {1, 0, 0xFFFFFFFFu});
  EXPECT_EQ(g.load(owner), 0u);
  g.store(owner, 0x1234);
  g.call(symbols::sym_BtlSetupStep, {1, 0, 2});
  EXPECT_EQ(g.load(owner), 0u);
  // Stored again because step 1 has just cleared the word. Step 2 is expected to leave it alone,
  // and without a new value that difference could not be seen.
  g.store(owner, 0x1234);
  g.call(symbols::sym_BtlSetupStep, {2, 0, 0});
  EXPECT_EQ(g.load(owner), 0x1234u) << "no partner: the owner word stays";
  EXPECT_EQ(g.load(g.battle(4656)), 0u) << "no camera";
}

TEST(BattleFlow, PackLoadsWithoutABankQueueNothing) {
  BattleGuest g;
  const u32 queued = symbols::sym_GameFdbRequests;
  // The low half of the word is compared with its own earlier value, so the test does not rely on
  // the queue being empty at the start.
  const u32 before = g.load(queued) & 0xFFFF;
  for (const u32 category : {0u, 3u, 11u, 37u}) g.call(symbols::sym_BtlPreloadPack, {category, 1, 0, 0});
  g.call(symbols::sym_BtlPreloadPack, {34, 0, 0, 0});
  EXPECT_EQ(g.load(queued) & 0xFFFF, before) << "no bank, and no player with a character";
  // The waiting form must return 0 at once for the same request that queued nothing above, since
  // there is no load to wait for.
  EXPECT_EQ(g.call(symbols::sym_BtlLoadPackWait, {34, 0, 0, 0}), 0u);
}

TEST(BattleFlow, ThePhaseMessageOfTheLeavingPhaseEndsTheMainLoop) {
  struct Case {
    int32_t phase, main_state, loop_word;
  } const cases[] = {{4, 6, -1}, {4, 5, 3}, {3, 6, 3}};
  // Both conditions are needed for the loop word to become -1: phase 4 and main state 6. Changing
  // either one leaves the 3 stored beforehand, though the phase itself is stored in every case.
  for (const Case& c : cases) {
    BattleGuest g;
    g.call(symbols::sym_BtlFlowStart, {});
    g.store(symbols::sym_GameSysWork + kMainState, c.main_state);
    g.store(symbols::sym_GameSysWork + kMainLoopWord, 3);
    g.call(symbols::sym_BtlSetPhase, {static_cast<u32>(c.phase)});
    EXPECT_EQ(g.sload(g.battle(kFlowPhase)), c.phase);
    EXPECT_EQ(g.sload(symbols::sym_GameSysWork + kMainLoopWord), c.loop_word)
        << "phase " << c.phase << " main state " << c.main_state;
  }
}

// exchanged is the first word of the net session before the call and exchanged_after the same word
// after it. The two flags between them say which of the independent effects, options and speed,
// are expected.
struct LeaveCase {
  const char* name;
  int32_t mode, scene;
  u32 exchanged;
  bool four_players;
  bool rows_handed_back, speed_applied;
  u32 exchanged_after;
};

// Scenes 5 and 29 of a wireless battle: options still exchanged go back to the own values
// (two-player battles only) and the speed follows system variable 12; nothing else leaves.
TEST(BattleFlow, LeavingAWirelessBattleHandsBackExchangedOptionsAndTheSpeed) {
  // A row is one player's ten options of 4 bytes, hence 40 bytes. kOwnOptions counts from the net
  // session, the other offsets from the game options.
  constexpr u32 kOwnOptions = 4, kRows = 0x20, kRowBytes = 40, kSpeedSetting = 0x1A24, kDamageRate = 0x1A9C;
  const LeaveCase cases[] = {
      {"scene 5, exchanged", 7, 5, 1, false, true, true, 0},
      {"scene 29, exchanged", 7, 29, 1, false, true, true, 0},
      {"scene 5, four players: the flag cleared, the rows kept", 7, 5, 1, true, false, true, 0},
      {"scene 5, not exchanged: the speed only", 7, 5, 0, false, false, true, 0},
      {"scene 29, a flag other than 1 stays", 7, 29, 2, false, false, true, 2},
      {"another scene", 7, 3, 1, false, false, false, 1},
      {"not wireless", 6, 5, 1, false, false, false, 1},
  };
  for (const LeaveCase& c : cases) {
    BattleGuest g;
    g.store(g.battle(kMode), c.mode);
    g.store(g.battle(20), c.scene);
    g.store(g.battle(kBattleFlags), c.four_players ? kFourPlayers : 0);
    g.store(symbols::sym_GameNetSession, c.exchanged);
    for (u32 i = 0; i < 10; ++i) {
      g.store(symbols::sym_GameNetSession + kOwnOptions + 4 * i, 100 + i);
      // Every word gets its own number: option 3 is 103 among the own values and 203, 303 and 403
      // in the rows of players 0 to 2. After a hand-back players 0 and 1 both hold 103, while
      // player 2 must keep 403.
      for (u32 p = 0; p < 3; ++p) g.store(option(kRows + kRowBytes * p + 4 * i), 200 + 100 * p + i);
    }
    g.store(symbols::sym_SeqSysVars + 4 * 12, 3);
    g.store(option(kSpeedSetting), 0);
    g.storef(option(kDamageRate), 0.8f);
    g.call(symbols::sym_BtlNetLeave, {0});
    // Adds the case name to failures inside the loops below, whose own messages give only the
    // player and option.
    SCOPED_TRACE(c.name);
    for (u32 i = 0; i < 10; ++i) {
      for (u32 p = 0; p < 2; ++p) {
        EXPECT_EQ(g.load(option(kRows + kRowBytes * p + 4 * i)), c.rows_handed_back ? 100 + i : 200 + 100 * p + i)
            << "player " << p << " option " << i;
      }
      EXPECT_EQ(g.load(option(kRows + 2 * kRowBytes + 4 * i)), 400 + i) << "player 2 keeps option " << i;
    }
    // The word returns to 0 only from 1, and does so with four players too, although their rows
    // are kept. A value of 2 stays and hands nothing back.
    EXPECT_EQ(g.load(symbols::sym_GameNetSession), c.exchanged_after);
    EXPECT_EQ(g.load(option(kSpeedSetting)), c.speed_applied ? 3u : 0u);
    // The speed setting takes the 3 from the system variable, and the damage rate follows it from
    // 0.8 to 1.5. Both change together or not at all.
    EXPECT_EQ(g.real(option(kDamageRate)), c.speed_applied ? 1.5f : 0.8f);
  }
}

}  // namespace
}  // namespace battle_test
