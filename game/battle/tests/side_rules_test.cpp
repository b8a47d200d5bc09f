// The side states and their timers, the strength and controller handicaps, the mode-3
// challenge's status slot, the edge points and the random roster.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Drives game routines by their symbols against a guest memory image: a test stores words at fixed
// offsets, makes the call and reads the words back. Expected values therefore depend on record
// layouts, 64 bytes for a side and 24 for a score. Where untouched words matter, the memory is
// first filled with a pattern, so that a stray write or a missing one shows. Cases run on a new
// guest, which keeps one row's state out of the next. Tests whose results rest on the game's
// tables call sym_GdTablesInit before the routine under test.
constexpr u32 kFill = 0x77, kScoreFill = 0x55;
constexpr u32 kController = 11108, kCostume = 20;

// Address of a word in a side's score record. Records are 24 bytes apart, so side 1's word +4 lies
// at kScores + 28.
u32 score(u32 s, u32 offset) { return symbols::sym_GameBattle + kScores + 24 * s + offset; }
u32 save_progress(u32 n) { return symbols::sym_GameSave + 0x30DC + 4 * n; }
constexpr u32 kNone = 0xFFFFFFFFu;

// One row of the entering test. Only the words that entering the state must change are listed; an
// offset missing from a map means the word has to keep its fill, so a row checks the absent writes
// as strictly as the present ones. The last field is what side 1's timer at +12 must hold
// afterwards.
struct EnterCase {
  const char* name;
  int32_t state, mode;
  u32 other_state;
  std::map<u32, u32> side_words, score_words;  // the words that change, by offset
  u32 other_timer;
};

// Enters side 0 into each state and compares its whole record and both score records with the row.
// State 4, for example, must leave 299 in +12, 0 in +28 and 0 in score word +4, while side 1's
// timer drops from 0x77 to 0 only when side 1 is in state 4 as well.
TEST(SideRules, EnteringAStateWritesItsWordsOnly) {
  const EnterCase cases[] = {
      {"0 clears the results and the score",
       0, 6, 0,
       {{0, 0}, {4, kNone}, {8, 0}, {12, 0}, {16, 0xFF & ~0x54u}, {20, 0}, {24, 0}, {28, 0}, {32, kNone}, {36, 0},
        {40, 0}, {44, 0}, {48, 0}, {52, 0}},
       {{0, 0}, {4, 0}, {8, 0}, {12, 0}}, kFill},
      {"1 beside a side in state 3", 1, 6, 3, {{0, 1}, {8, 0}, {12, 0}, {16, 0xBF}, {20, 0}}, {{0, 0}}, kFill},
      {"1 beside a side in state 2 clears +32", 1, 6, 2, {{0, 1}, {8, 0}, {12, 0}, {16, 0xBF}, {20, 0}, {32, kNone}},
       {{0, 0}}, kFill},
      {"1 in game mode 4 clears the wins too", 1, 4, 3, {{0, 1}, {8, 0}, {12, 0}, {16, 0xBF}, {20, 0}},
       {{0, 0}, {4, 0}}, kFill},
      {"2 takes the entry's character and form", 2, 6, 3, {{0, 2}, {4, 41}, {8, 3}, {12, 0}}, {}, kFill},
      {"3 stores the state only", 3, 6, 3, {{0, 3}}, {}, kFill},
      {"4 starts its countdown", 4, 6, 3, {{0, 4}, {12, 299}, {28, 0}}, {{4, 0}}, kFill},
      {"4 beside a side in state 4 stops its countdown", 4, 6, 4, {{0, 4}, {12, 299}, {28, 0}}, {{4, 0}}, 0},
      {"5 waits a second", 5, 6, 3, {{0, 5}, {12, 60}, {16, 0xFB}, {32, kNone}}, {{12, 0}}, kFill},
      {"6 waits half a minute", 6, 6, 3, {{0, 6}, {12, 1799}, {16, 0xFB}, {32, kNone}}, {}, kFill},
  };
  for (const EnterCase& c : cases) {
    BattleGuest g;
    g.store(g.battle(kMode), c.mode);
    for (u32 s = 0; s < 2; ++s) {
      // Word +16 holds flag bits, so it starts with its low byte full to make cleared bits
      // visible: 0xBF means that only 0x40 went, 0xFB only 0x04, and state 0 takes 0x54 away,
      // leaving 0xAB.
      for (u32 w = 0; w < 64; w += 4) g.store(side(s, w), w == 16 ? 0xFF : kFill);
      for (u32 w = 0; w < 24; w += 4) g.store(score(s, w), kScoreFill);
    }
    // This must come after the fill, which also covers word 0 of side 1, the state that decides
    // several rows.
    g.store(side(1, 0), c.other_state);
    // Entry words +8 and +12 are the source for state 2, which has to copy 41 and 3 into side
    // words +4 and +8. The other rows prove that those states do not copy them.
    g.store(entry(0, 8), 41);
    g.store(entry(0, 12), 3);
    g.call(symbols::sym_SideStateSet, {0, static_cast<u32>(c.state)});
    for (u32 w = 0; w < 64; w += 4) {
      const auto it = c.side_words.find(w);
      EXPECT_EQ(g.load(side(0, w)), it != c.side_words.end() ? it->second : (w == 16 ? 0xFFu : kFill))
          << c.name << ": side +" << w;
    }
    for (u32 w = 0; w < 24; w += 4) {
      const auto it = c.score_words.find(w);
      // Words +16 and +20 appear in no row, so they must keep their fill in every state.
      EXPECT_EQ(g.load(score(0, w)), it != c.score_words.end() ? it->second : kScoreFill) << c.name << ": score +" << w;
      EXPECT_EQ(g.load(score(1, w)), kScoreFill) << c.name << ": the other side's score +" << w;
    }
    EXPECT_EQ(g.load(side(1, 12)), c.other_timer) << c.name;
  }
  BattleGuest g;
  g.store(side(0, 0), 3);
  // Arguments out of range: side 2 and side -1 with a valid state, then side 0 with states 7 and
  // -1. Each call must be ignored, leaving side 0 in the state 3 stored by hand.
  for (const auto& [s, v] : std::vector<std::pair<u32, u32>>{{2, 1}, {kNone, 1}, {0, 7}, {0, kNone}}) {
    g.call(symbols::sym_SideStateSet, {s, v});
    EXPECT_EQ(g.load(side(0, 0)), 3u) << s << ", " << v;
    // Two records of 64 bytes end at +128, so this is the word that a side 2 would use for its
    // state.
    EXPECT_EQ(g.load(g.battle(kSides + 128)), 0u) << "nothing past side 1's record";
  }
}

// Follows one guest through a chain of states, so the order of the blocks matters: each starts
// from the timers and states that the previous one left.
TEST(SideRules, TimersCycleCountDownAndShareAPairedTimer) {
  BattleGuest g;
  g.call(symbols::sym_SideStateInit, {});
  EXPECT_EQ(g.sload(side(0, 4)), -1);
  EXPECT_EQ(g.sload(side(1, 32)), -1);
  auto tick = [&] { g.call(symbols::sym_SideStateTick, {}); };
  // Two ticks from 118 reach the wrap: 119, then 0 in place of 120. Side 1 counts from 5 to 7 in
  // the same ticks, which shows that two sides in state 0 run separately.
  g.store(side(0, 12), 118);
  g.store(side(1, 12), 5);
  tick();
  EXPECT_EQ(g.load(side(0, 12)), 119u);
  tick();
  EXPECT_EQ(g.load(side(0, 12)), 0u) << "a 120-frame cycle";
  EXPECT_EQ(g.load(side(1, 12)), 7u);

  g.call(symbols::sym_SideStateSet, {0, 2});
  g.store(side(0, 12), 50);
  tick();
  EXPECT_EQ(g.load(side(0, 12)), 51u);
  EXPECT_EQ(g.load(side(1, 12)), 51u) << "state 0 beside state 2 takes its timer";
  // The pair is swapped so that the side taking the timer is now the lower one. It must get 91,
  // the value after this tick's step, not the 90 that side 1 held before it.
  g.call(symbols::sym_SideStateSet, {0, 0});
  g.call(symbols::sym_SideStateSet, {1, 2});
  g.store(side(1, 12), 90);
  tick();
  EXPECT_EQ(g.load(side(0, 12)), 91u);

  // Entering state 4 sets the timer to 299. Under flag 0x40000 it stands at 298 even after 400
  // ticks, more than enough to run it out if the flag did not hold it.
  g.call(symbols::sym_SideStateSet, {0, 4});
  g.store(g.battle(kBattleFlags), 0x40000);
  for (int i = 0; i < 400; ++i) tick();
  EXPECT_EQ(g.load(side(0, 0)), 4u) << "the side's battle flag holds the countdown";
  EXPECT_EQ(g.load(side(0, 12)), 298u);
  // The store replaces the whole flag word, so side 0's hold ends as side 1's begins. From 298,
  // 297 ticks leave 1, and the next one moves the side to state 5 with that state's starting timer
  // of 60.
  g.store(g.battle(kBattleFlags), 0x80000);
  for (int i = 0; i < 297; ++i) tick();
  EXPECT_EQ(g.load(side(0, 0)), 4u);
  EXPECT_EQ(g.load(side(0, 12)), 1u);
  tick();
  EXPECT_EQ(g.load(side(0, 0)), 5u) << "side 1's flag does not hold side 0";
  EXPECT_EQ(g.load(side(0, 12)), 60u);
  // Bit 0x1 of side word +16 stops the timer whatever the battle flags say. Once it is cleared,
  // 100 ticks are more than the 60 left, so the timer must stop at 0 without wrapping or changing
  // the state.
  g.store(side(0, 16), 0x1);
  for (int i = 0; i < 100; ++i) tick();
  EXPECT_EQ(g.load(side(0, 12)), 60u) << "a held side keeps its timer";
  g.store(side(0, 16), 0);
  for (int i = 0; i < 100; ++i) tick();
  EXPECT_EQ(g.load(side(0, 12)), 0u) << "state 5 stops at 0";
  EXPECT_EQ(g.load(side(0, 0)), 5u);
  // The state is stored directly, not entered through the setter, so only the tick could alter the
  // 9.
  g.store(side(0, 0), 3);
  g.store(side(0, 12), 9);
  tick();
  EXPECT_EQ(g.load(side(0, 12)), 9u) << "state 3 keeps its timer";
}

// Fighters: team list 0 a human with a companion, list 1 two computer players.
struct Handicaps {
  // Slots and players differ on purpose: slot 1 is player 2 and slot 2 is player 1. Strengths are
  // kept by player number and controllers by fighter, so a mix-up of the two indices would show.
  BattleGuest g;
  u32 human, companion, cpu1, cpu3;
  Handicaps() {
    human = g.add(0, 0);
    companion = g.add(1, 0);
    cpu1 = g.add(2, 1);
    cpu3 = g.add(3, 1);
    const u32 players[] = {0, 2, 1, 3};
    const u32 fighters[] = {human, companion, cpu1, cpu3};
    for (u32 i = 0; i < 4; ++i) {
      g.store(fighters[i] + kPlayer, players[i]);
      g.store(fighters[i] + kController, 9);
    }
    // Gives each computer fighter its own control block in scratch memory, 0x400 bytes apart, so
    // that a write to one cannot be mistaken for a write to the other.
    g.store(cpu1 + kCpuState, BattleGuest::kScratch);
    g.store(cpu3 + kCpuState, BattleGuest::kScratch + 0x400);
  }
  int32_t strength(u32 p) { return g.sload(entry(p, 344)); }
  // Kind 0 changes controllers and kinds 1 to 3 change strengths. A player of -1 addresses the
  // team lists instead of one player.
  void set(u32 kind, int32_t player, int32_t value) {
    g.call(symbols::sym_CpuHandicapSet, {kind, static_cast<u32>(player), static_cast<u32>(value)});
  }
};

// Kind 1 replaces the strength with the value times the option's factor: 40 at option 7 gives 40 *
// 8.0 = 320, and the 10 held before plays no part. 7 at option 4 gives 9.1, stored as 9. Option 8
// has no factor and leaves the 10 alone. Only kind 3 shows a cap, where 200 + 100 becomes 255.
TEST(SideRules, StrengthHandicapsByKind) {
  struct Case {
    const char* name;
    u32 kind;
    int32_t before, value;
    u32 option;
    int32_t after;
  } const cases[] = {
      {"kind 3 adds", 3, 100, 50, 3, 150},
      {"kind 3 caps at 255", 3, 200, 100, 3, 255},
      {"kind 3 has no lower bound", 3, 10, -30, 3, -20},
      {"kind 2 sets", 2, 10, 300, 3, 300},
      {"kind 1 scales by option 7, uncapped", 1, 10, 40, 7, 320},
      {"kind 1 truncates", 1, 10, 7, 4, 9},
      {"kind 1 by option 0", 1, 10, 50, 0, 5},
      {"kind 1 with an option past the table", 1, 10, 50, 8, 10},
      {"kind 4 does nothing", 4, 10, 50, 3, 10},
  };
  for (const Case& c : cases) {
    Handicaps t;
    t.g.call(symbols::sym_GdTablesInit, {});
    t.g.store(symbols::sym_GameOptions + 0x1A38, c.option);
    t.g.store(entry(1, 344), static_cast<u32>(c.before));
    t.set(c.kind, 1, c.value);
    EXPECT_EQ(t.strength(1), c.after) << c.name;
  }
  Handicaps t;
  t.g.call(symbols::sym_GdTablesInit, {});
  const float want[] = {0.1f, 0.6f, 0.8f, 1.0f, 1.3f, 1.6f, 2.0f, 8.0f};
  // The comparison is exact, so the table must hold the nearest float to each factor. The kind 1
  // results above depend on these eight values.
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(t.g.real(symbols::sym_CpuStrengthFactors + 4 * i), want[i]) << i;
}

TEST(SideRules, ControllerKindsForOnePlayerOrEveryListUpToAHumanFighter) {
  Handicaps t;
  t.set(0, 1, 17);
  EXPECT_EQ(t.g.load(t.cpu1 + kController), 17u);
  // The style is a 16-bit value, so the upper half of the loaded word is masked off.
  EXPECT_EQ(t.g.load(BattleGuest::kScratch + 152) & 0xFFFF, 17u) << "the computer state's control style";
  EXPECT_EQ(t.g.load(t.cpu3 + kController), 9u);
  // No fighter belongs to player 5, so the call must find nobody and change nothing.
  t.set(0, 5, 33);
  for (const u32 f : {t.human, t.companion, t.cpu1, t.cpu3}) EXPECT_NE(t.g.load(f + kController), 33u);
  // With -1 each list is walked in order and the walk stops after a human fighter. List 0
  // therefore changes only its first member, while list 1, with no human, is changed to its end.
  t.set(0, -1, 40);
  EXPECT_EQ(t.g.load(t.human + kController), 40u) << "the human fighter is changed";
  EXPECT_EQ(t.g.load(t.companion + kController), 9u) << "its list's walk ends after it";
  EXPECT_EQ(t.g.load(t.cpu1 + kController), 40u);
  EXPECT_EQ(t.g.load(t.cpu3 + kController), 40u);
  EXPECT_EQ(t.g.load(BattleGuest::kScratch + 0x400 + 152) & 0xFFFF, 40u);
  // The same walk applies to strengths. Players 0 and 2 start at 10, so 15 against 10 separates
  // the fighter reached from the one not reached; players 1 and 3 start at 0 and get 5.
  t.g.store(entry(0, 344), 10);
  t.g.store(entry(2, 344), 10);
  t.set(3, -1, 5);
  EXPECT_EQ(t.strength(0), 15);
  EXPECT_EQ(t.strength(2), 10) << "the companion's player is not reached";
  EXPECT_EQ(t.strength(1), 5);
  EXPECT_EQ(t.strength(3), 5);
}

// Each row names the players whose fighters must carry status 20. With players dealt to the teams
// by their low bit, 0x5 is the first team and 0xA the second. The four-player rows split
// differently: 0x1 is player 0 alone and 0xE the other three.
TEST(SideRules, Mode3ChallengesGiveTheirPlayersAStatusSlot) {
  struct Case {
    int32_t challenge, level;
    bool four_players;
    u32 players;                      // bit p: player p's fighter has the slot
    std::map<u32, float> real_words;  // slot words
    std::map<u32, u32> int_words;
    u32 timed_flags;                  // entry 4's flags added, 0 none
  } const cases[] = {
      {0, 0, false, 0x5, {}, {}, 0x8000},
      {1, 0, false, 0x5, {{17, 0.00015f}, {18, 0.00025f}, {19, 0.00035f}}, {}, 0},
      {2, 0, false, 0x5, {}, {{9, 0}}, 0x128000},
      {3, 0, false, 0xF, {}, {}, 0x80000000u},
      {4, 1, false, 0x5, {{6, -2.0f}}, {}, 0},
      {4, 2, true, 0x1, {{6, -2.5f}}, {}, 0},
      {5, 0, false, 0xA, {{17, 0.0002f}, {18, 0.0005f}, {19, 0.0008f}}, {}, 0},
      {6, 0, true, 0xE, {{17, 1.2f}, {6, 1.5f}}, {}, 0},
      {7, 0, false, 0xA, {{17, 1.2f}, {18, 1.3f}, {19, 1.5f}, {20, 1.2f}}, {}, 0},
      {8, 0, false, 0xA, {}, {{13, 5}, {14, 8}, {15, 12}}, 0},
      {9, 0, false, 0xA, {{17, 2.0f}, {18, 3.0f}, {19, 4.0f}}, {}, 0},
      {10, 0, false, 0xA, {}, {}, 0x80000000u},
      {11, 0, false, 0, {}, {}, 0},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    g.store(g.battle(kMode), 3);
    g.store(g.battle(kBattleFlags), c.four_players ? 0x80000000u : 0);
    // Progress word 8 selects the challenge and word 6 its level. In the rows the level matters
    // for challenge 4, whose slot word 6 is -2.0 at level 1 and -2.5 at level 2.
    g.store(save_progress(8), static_cast<u32>(c.challenge));
    g.store(save_progress(6), static_cast<u32>(c.level));
    for (u32 p = 0; p < 4; ++p) g.store(g.add(p, p & 1) + kPlayer, p);
    g.call(symbols::sym_Mode3Handicaps, {});
    for (u32 p = 0; p < 4; ++p) {
      const u32 f = BattleGuest::fighter(p);
      const u32 slot = g.call(symbols::sym_ChrStatusFind, {f, 20});
      const bool wanted = (c.players & (1u << p)) != 0;
      // A fatal check, because the code below reads through the slot address and the find returns
      // 0 when there is no slot.
      ASSERT_EQ(slot != 0, wanted) << "challenge " << c.challenge << " player " << p;
      // Words 11676 and 11680 go together: -100 and the row's flags where flags are added, 0 in
      // both otherwise. A fighter without the slot must have neither.
      EXPECT_EQ(g.sload(f + 11676), wanted && c.timed_flags != 0 ? -100 : 0) << c.challenge << " " << p;
      EXPECT_EQ(g.load(f + 11680), wanted ? c.timed_flags : 0u) << c.challenge << " " << p;
      if (!wanted) continue;
      EXPECT_NE(g.load(slot) & 0x200, 0u);
      EXPECT_EQ(g.sload(slot + 8), -1);
      // The map keys count words, not bytes, so key 17 is read at slot + 68.
      for (const auto& [w, v] : c.real_words) EXPECT_EQ(g.real(slot + 4 * w), v) << c.challenge << " word " << w;
      for (const auto& [w, v] : c.int_words) EXPECT_EQ(g.load(slot + 4 * w), v) << c.challenge << " word " << w;
    }
  }
  BattleGuest other;
  other.store(other.battle(kMode), 6);
  other.store(other.add(0, 0) + kPlayer, 0);
  other.call(symbols::sym_Mode3Handicaps, {});
  EXPECT_EQ(other.call(symbols::sym_ChrStatusFind, {BattleGuest::fighter(0), 20}), 0u) << "only in game mode 3";
}

// Only the order of the two fighters along x decides the sign. With team 1's fighter at the
// greater x the points are at 5.5 and 7, otherwise at -5.5 and -7; equal positions fall on the
// negative side.
TEST(SideRules, EdgePointsOnTheSecondTeamsSide) {
  struct Case {
    float x0, x1;
    float a, b;
  } const cases[] = {{-2.0f, 2.0f, 5.5f, 7.0f}, {2.0f, -2.0f, -5.5f, -7.0f}, {1.0f, 1.0f, -5.5f, -7.0f}};
  for (const Case& c : cases) {
    BattleGuest g;
    g.call(symbols::sym_GdTablesInit, {});
    g.store(g.battle(48), 0);  // stage 0: corners (-10, 0, -10) and (10, 0, 10)
    g.storef(g.add(0, 0) + kPosition, c.x0);
    g.storef(g.add(1, 1) + kPosition, c.x1);
    const u32 a = BattleGuest::kScratch, b = a + 16;
    // A non-zero pattern, so the zeros expected in y and z prove that the routine wrote them.
    for (u32 w = 0; w < 32; w += 4) g.store(a + w, 0xDEADBEEF);
    g.call(symbols::sym_GoalEdgePoints, {a, b});
    EXPECT_EQ(g.real(a), c.a) << c.x0 << " " << c.x1;
    EXPECT_EQ(g.real(b), c.b) << c.x0 << " " << c.x1;
    for (const u32 w : {4u, 8u}) {
      EXPECT_EQ(g.load(a + w), 0u);
      EXPECT_EQ(g.load(b + w), 0u);
    }
  }
  // Without a fighter in the second team no side can be chosen, yet the three coordinates of both
  // points must still be cleared.
  BattleGuest alone;
  alone.add(0, 0);
  const u32 a = BattleGuest::kScratch;
  for (u32 w = 0; w < 32; w += 4) alone.store(a + w, 0xDEADBEEF);
  alone.call(symbols::sym_GoalEdgePoints, {a, a + 16});
  for (u32 w = 0; w < 12; w += 4) EXPECT_EQ(alone.load(a + w) | alone.load(a + 16 + w), 0u) << "cleared only";
}

// Reads the twelve roster entries in order, since entry 0 is special when the player's character
// is kept.
std::vector<u32> roster(BattleGuest& g) {
  std::vector<u32> out;
  for (u32 i = 0; i < 12; ++i) out.push_back(g.load(symbols::sym_RandomRoster + 4 * i));
  return out;
}

// Draws with several seeds, with and without keeping the character of player 1's fighter.
// Character 90 lies outside the ids a draw may give, so finding it in entry 0 can only come from
// the keep.
TEST(SideRules, TheRandomRosterDrawsAvailableIdsWithoutRepeats) {
  for (u32 seed : {1u, 77u, 0xBEEFu}) {
    for (const bool keep : {false, true}) {
      BattleGuest g;
      g.call(symbols::sym_GdTablesInit, {});
      g.store(symbols::sym_GameMath + 16, seed);
      const u32 f = g.add(1, 1);
      g.store(f + kPlayer, 1);
      g.store(f + kCharacter, 90);
      g.call(symbols::sym_RosterBuild, {keep ? 1u : 0u});
      const std::vector<u32> r = roster(g);
      EXPECT_EQ(r[0] == 90, keep) << seed;
      // The kept entry is left out of the set, so the range check below applies to drawn ids only.
      // A repeated id would make the set smaller than 11 or 12.
      const std::set<u32> drawn(r.begin() + (keep ? 1 : 0), r.end());
      EXPECT_EQ(drawn.size(), keep ? 11u : 12u) << "no repeats, seed " << seed;
      for (const u32 id : drawn) {
        EXPECT_TRUE((id >= 1 && id <= 84) || id == 91) << id;
        // The table has one byte per id, so the mask drops the neighbouring ids that come with the
        // word load.
        EXPECT_EQ(g.load(symbols::sym_CharPickTable + id) & 0xFF, 1u) << id;
      }
    }
  }
  BattleGuest few;
  few.call(symbols::sym_GdTablesInit, {});
  // Clears all 92 bytes of the table a word at a time, then makes only ids 5 and 9 available.
  for (u32 id = 0; id < 92; id += 4) few.store(symbols::sym_CharPickTable + id, 0);
  few.guest().runtime().memory.store8(symbols::sym_CharPickTable + 5, 1);
  few.guest().runtime().memory.store8(symbols::sym_CharPickTable + 9, 1);
  // Keep is asked for, but no fighter exists to supply a character: entry 0 stays 0 and is not
  // filled by a draw. Eleven draws from two ids cannot avoid repeats, so the no-repeat rule has to
  // give way.
  few.call(symbols::sym_RosterBuild, {1});
  const std::vector<u32> r = roster(few);
  EXPECT_EQ(r[0], 0u) << "keep without a player-1 fighter";
  for (u32 i = 1; i < 12; ++i) EXPECT_TRUE(r[i] == 5 || r[i] == 9) << "repeats allowed with two available: " << r[i];
  for (u32 id = 0; id < 92; id += 4) few.store(symbols::sym_CharPickTable + id, 0);
  // With nothing available the build must still return, not keep searching for an id.
  few.call(symbols::sym_RosterBuild, {0});
  for (const u32 id : roster(few)) EXPECT_EQ(id, 0u) << "none available: the entries stay 0";
}

// The flag becomes 1 only when the picked id equals the fighter's character and the costume is 0.
// Entry 3 holds 12, the fighter's own, so costume 0 gives 1 and costume 1 gives 0; entry 4 holds
// 13 and gives 0. Indexes 12 and -1 are outside the roster and must leave both words as they were.
TEST(SideRules, TheRosterPickNamesPlayerZerosCharacter) {
  struct Case {
    int32_t index;
    u32 costume;
    u32 code, flag;
  } const cases[] = {{3, 0, 12, 1}, {3, 1, 12, 0}, {4, 0, 13, 0}, {12, 0, 0xAA, 0xBB}, {-1, 0, 0xAA, 0xBB}};
  for (const Case& c : cases) {
    BattleGuest g;
    const u32 f = g.add(0, 0);
    g.store(f + kCharacter, 12);
    g.store(f + kCostume, c.costume);
    // Byte offsets 12 and 16 are entries 3 and 4, the two that the valid rows pick.
    g.store(symbols::sym_RandomRoster + 12, 12);
    g.store(symbols::sym_RandomRoster + 16, 13);
    const u32 block = symbols::sym_GameSysWork + 0x170;
    g.store(block, 0xAA);
    g.store(block + 4, 0xBB);
    g.call(symbols::sym_RosterPick, {static_cast<u32>(c.index)});
    EXPECT_EQ(g.load(block), c.code) << c.index << " " << c.costume;
    EXPECT_EQ(g.load(block + 4), c.flag) << c.index << " " << c.costume;
  }
}

}  // namespace
}  // namespace battle_test
