// The voices' random draws by seed, the ids they play, and the drawing tests of the round
// flags and the display.
#include <gtest/gtest.h>

#include <vector>

#include "battle_guest.h"
#include "kelprun/allegrex_context.h"
#include "kelprun/dispatch.h"

namespace battle_test {
namespace {

constexpr u32 kSeedWord = 16;  // GameMath's random seed
constexpr u32 kVoiceFlags = 11316, kVoicePriority = 11324, kVoiceCurrent = 11328;
constexpr u32 kGoalFrames = 388;    // BattleState words
constexpr u32 kTableBase = 0x2000;  // the test's voice table: entry n holds 0x2000 + n

// The unsigned product wraps at 32 bits, the same step rand_next makes, so a test can work out the
// seed that a single draw must leave behind. Seed 1 becomes 2745024, whose high half is a draw of
// 41.
u32 next_seed(u32 seed) { return seed * 214013u + 2531011u; }

// game_rand_range(0, span)'s answer for the draw that turns seed into next_seed(seed).
u32 drawn(u32 seed, u32 span) { return (((next_seed(seed) >> 16) & 0xFFFF) * span) >> 16; }

// The sound ids handed to SndPlay while a Played is alive.
std::vector<u32> played_ids;
// The id is read from a0 before SndPlay runs, while the register still holds the call's first
// argument.
void note_play(kelprun::Runtime&, kelprun::AllegrexContext& ctx, u32 pc, u32) {
  if (pc == symbols::sym_SndPlay) played_ids.push_back(ctx.a0());
}
// Construction empties played_ids and installs the hook; destruction takes the hook out. Both are
// shared state, so only one Played may be alive at a time, and it has to exist before the call
// whose sounds are wanted.
struct Played {
  Played() {
    played_ids.clear();
    kelprun::set_before_dispatch_hook(note_play);
  }
  ~Played() { kelprun::set_before_dispatch_hook(nullptr); }
};

// A fighter of player 1 with the test's voice table of 29 entries.
u32 voiced_fighter(BattleGuest& g) {
  const u32 f = g.add(0, 0), set = BattleGuest::kScratch, table = BattleGuest::kScratch + 0x40;
  g.store(set + 24, table);
  for (u32 i = 0; i < 29; ++i) g.store(table + 4 * i, kTableBase + i);
  g.store(f + kParamSet, set);
  g.store(f + kPlayer, 1);
  // 99 leaves room for a request: the call voice asks with 4, which goes ahead over 99 but is
  // refused over 3, so the lower number wins.
  g.store(f + kVoicePriority, 99);
  return f;
}

// Player 1's bank: the table's ids move up by 0x1000.
u32 in_bank(u32 entry) { return kTableBase + entry + 0x1000; }

// Draws are counted through the seed alone: a call must leave it exactly c.draws steps on. Group 7
// has no voices yet still moves the seed once, while state bit 0x2000 and the round voice leave it
// untouched. A draw gained or lost would shift the later results taken from the same seed.
TEST(Voices, EachVoiceDrawsOnceAndAMutedFighterNotAtAll) {
  struct Case {
    const char* name;
    u32 fn, arg, state;
    u32 draws;
  };
  const Case cases[] = {
      {"a voice group", symbols::sym_ChrPlayVoiceSet, 1, 0, 1},
      {"a group without voices still draws", symbols::sym_ChrPlayVoiceSet, 7, 0, 1},
      {"a muted voice group", symbols::sym_ChrPlayVoiceSet, 0, 0x2000, 0},
      {"a hurt voice", symbols::sym_ChrPlayHurtVoice, 0, 0, 1},
      {"a muted hurt voice", symbols::sym_ChrPlayHurtVoice, 0, 0x2000, 0},
      {"the round voice draws nothing", symbols::sym_ChrPlayRoundVoice, 0, 0, 0},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    const u32 f = g.add(0, 0), set = BattleGuest::kScratch, table = BattleGuest::kScratch + 0x40;
    g.store(set + 24, table);
    for (u32 i = 0; i < 29; ++i) g.store(table + 4 * i, 0x2000 + i);
    g.store(f + kParamSet, set);
    // Kind 2 has entries to pick from (12-14), so the muted hurt case differs from the audible one
    // in its state bit alone.
    g.store(f + k548, 2);
    g.store(f + kState, c.state);
    const u32 seed = 12345;
    g.store(symbols::sym_GameMath + kSeedWord, seed);
    if (c.fn == symbols::sym_ChrPlayVoiceSet) {
      g.call(c.fn, {f, c.arg});
    } else {
      g.call(c.fn, {f});
    }
    u32 want = seed;
    for (u32 i = 0; i < c.draws; ++i) want = next_seed(want);
    EXPECT_EQ(g.load(symbols::sym_GameMath + kSeedWord), want) << c.name;
  }
}

// Ids 0x2000-0x2FFF and 0x6000-0x6FFF move by 0x1000 per player; the others pass through. The
// cases sit at the edges: 0x2FFF for player 2 becomes 0x4FFF, while 0x3000 stays. The player
// counts as signed, so -1 takes 0x2005 down to 0x1005.
TEST(Voices, PlayVoiceMovesTheTwoVoiceRangesIntoThePlayersBank) {
  struct Case {
    u32 id;
    int32_t player;
    u32 want;
  };
  const Case cases[] = {{0x1FFF, 1, 0x1FFF}, {0x2000, 1, 0x3000}, {0x2FFF, 2, 0x4FFF}, {0x3000, 1, 0x3000},
                        {0x5FFF, 3, 0x5FFF}, {0x6000, 3, 0x9000}, {0x6ABC, 0, 0x6ABC}, {0x7000, 2, 0x7000},
                        {0x2005, -1, 0x1005}, {0xFFFFFFFF, 2, 0xFFFFFFFF}};
  BattleGuest g;
  for (const Case& c : cases) {
    // A new Played for each case empties the list, as the comparison expects exactly one id.
    Played played;
    g.call(symbols::sym_ChrPlayVoice, {c.id, static_cast<u32>(c.player)});
    EXPECT_EQ(played_ids, std::vector<u32>{c.want}) << std::hex << c.id << " for player " << std::dec << c.player;
  }
}

// The pick is worked out here and compared with the guest's. For group 0, seed 12345 draws 40352;
// 40352 * 2 >> 16 is 1, so entry 19 plays, as 0x3013 in player 1's bank. Groups 2 and 3 share
// entries 22 and 23. Kind 0x7C has 4 in its low three bits and must pick like kind 4.
TEST(Voices, GroupAndHurtVoicesPlayTheEntryTheirDrawPicks) {
  struct Case {
    const char* name;
    u32 fn, arg, hurt_kind, first_entry, span;
  };
  const Case cases[] = {
      {"group 0", symbols::sym_ChrPlayVoiceSet, 0, 0, 18, 2}, {"group 1", symbols::sym_ChrPlayVoiceSet, 1, 0, 20, 2},
      {"group 2", symbols::sym_ChrPlayVoiceSet, 2, 0, 22, 2}, {"group 3", symbols::sym_ChrPlayVoiceSet, 3, 0, 22, 2},
      {"hurt kind 1", symbols::sym_ChrPlayHurtVoice, 0, 1, 9, 3},
      {"hurt kind 2", symbols::sym_ChrPlayHurtVoice, 0, 2, 12, 3},
      {"hurt kind 4", symbols::sym_ChrPlayHurtVoice, 0, 4, 15, 3},
      {"hurt kind 4 of the low bits", symbols::sym_ChrPlayHurtVoice, 0, 0x7C, 15, 3},
  };
  // Seeds whose draws give every index of both spans.
  const u32 seeds[] = {1, 12345, 0x80000000u, 0xDEADBEEFu, 777, 31337};
  for (const Case& c : cases) {
    std::vector<bool> seen(c.span, false);
    for (u32 seed : seeds) {
      BattleGuest g;
      const u32 f = voiced_fighter(g);
      g.store(f + k548, c.hurt_kind);
      g.store(symbols::sym_GameMath + kSeedWord, seed);
      Played played;
      g.call(c.fn, {f, c.arg});
      const u32 i = drawn(seed, c.span);
      seen[i] = true;
      EXPECT_EQ(played_ids, std::vector<u32>{in_bank(c.first_entry + i)}) << c.name << " seed " << seed;
      EXPECT_EQ(g.load(symbols::sym_GameMath + kSeedWord), next_seed(seed)) << c.name << " seed " << seed;
    }
    // Without this check a changed seed list could leave an entry untried while the other
    // expectations still pass.
    for (u32 i = 0; i < c.span; ++i) EXPECT_TRUE(seen[i]) << c.name << ": index " << i << " never drawn";
  }
}

// Entry 25 plays when the hitter's won rounds plus one reach the rounds to win, otherwise entry
// 24: 1 + 1 reaches 2, 0 + 1 does not. The 0x20 case has a hitter that would earn entry 25, so its
// silence comes from the state bit.
TEST(Voices, TheRoundVoiceIsTheLastRoundsWhenTheLastHitterNeedsOneRoundMore) {
  struct Case {
    const char* name;
    bool hitter;
    u32 hitter_won, rounds_to_win, state;
    std::vector<u32> want;
  };
  const Case cases[] = {
      {"nobody hit the fighter", false, 0, 2, 0, {in_bank(24)}},
      {"the hitter needs two more", true, 0, 2, 0, {in_bank(24)}},
      {"the hitter needs one more", true, 1, 2, 0, {in_bank(25)}},
      {"the hitter has won already", true, 3, 2, 0, {in_bank(25)}},
      {"one round to win: any hitter", true, 0, 1, 0, {in_bank(25)}},
      {"+528 0x20", true, 1, 2, 0x20, {}},
      {"+528 0x40", false, 0, 2, 0x40, {}},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    const u32 f = voiced_fighter(g);
    if (c.hitter) {
      const u32 hitter = g.add(1, 1);
      g.store(hitter + kRoundsWon, c.hitter_won);
      // The round voice finds the last hitter through this link; cases without a hitter leave it
      // as the fighter was added.
      g.store(f + kHoldLink, hitter);
    }
    g.store(g.battle(kRoundsToWin), c.rounds_to_win);
    g.store(f + kState, c.state);
    const u32 seed = 4242;
    g.store(symbols::sym_GameMath + kSeedWord, seed);
    Played played;
    g.call(symbols::sym_ChrPlayRoundVoice, {f});
    EXPECT_EQ(played_ids, c.want) << c.name;
    EXPECT_EQ(g.load(symbols::sym_GameMath + kSeedWord), seed) << c.name << ": no draw";
  }
}

// Entry 27 serves up to 119 frames, 26 from 120 to 599 and 28 from 600. The fighter keeps the
// table's id while the sound call gets the banked one: at 0 frames kVoiceCurrent holds 0x201B and
// SndPlay receives 0x301B.
TEST(Voices, TheCallVoiceIsRequestedByTheGoalFramesBand) {
  struct Case {
    u32 frames, entry;
  };
  for (const Case& c : {Case{0, 27}, Case{119, 27}, Case{120, 26}, Case{599, 26}, Case{600, 28}, Case{5000, 28}}) {
    BattleGuest g;
    const u32 f = voiced_fighter(g);
    g.store(g.battle(kGoalFrames), c.frames);
    Played played;
    g.call(symbols::sym_ChrPlayCallVoice, {f});
    EXPECT_EQ(played_ids, std::vector<u32>{in_bank(c.entry)}) << c.frames << " frames";
    EXPECT_EQ(g.load(f + kVoiceCurrent), kTableBase + c.entry) << c.frames << " frames";
    EXPECT_EQ(g.load(f + kVoicePriority), 4u) << c.frames << " frames";
    EXPECT_EQ(g.load(f + kVoiceFlags), 0u) << c.frames << " frames";
  }
  BattleGuest g;
  const u32 f = voiced_fighter(g);
  // 3 outranks the call voice's 4, so the request must play nothing and leave the priority alone.
  g.store(f + kVoicePriority, 3);
  Played played;
  g.call(symbols::sym_ChrPlayCallVoice, {f});
  EXPECT_TRUE(played_ids.empty()) << "a more important voice is playing";
  EXPECT_EQ(g.load(f + kVoicePriority), 3u);
}

// The steps build on each other: the hiding flag, once set, stays on to the end, so the later
// answers of 1 show that ChrIsShownFor ignores it. A bit in the k552 word turns the answer to 0
// for an argument with the same bit, 0x4 here, and leaves 0x1 alone.
TEST(Voices, ShownForIgnoresTheRoundFlagsThatHideAFighter) {
  BattleGuest g;
  const u32 f = g.add(0, 1);
  const u32 display = symbols::sym_GameState + 4 * 20;
  g.store(display, 1);
  EXPECT_EQ(g.call(symbols::sym_ChrIsVisible, {f}), 1u);
  g.store(g.battle(32), 0x2000000);  // every team but 0 hidden
  EXPECT_EQ(g.call(symbols::sym_ChrIsVisible, {f}), 0u);
  EXPECT_EQ(g.call(symbols::sym_ChrIsShownFor, {f, 0x1}), 1u);
  g.store(f + k552, 0x4);
  EXPECT_EQ(g.call(symbols::sym_ChrIsShownFor, {f, 0x4}), 0u);
  EXPECT_EQ(g.call(symbols::sym_ChrIsShownFor, {f, 0x1}), 1u);
  g.store(display, 2);
  EXPECT_EQ(g.call(symbols::sym_ChrIsShownFor, {f, 0x1}), 0u) << "display mode 2";
  EXPECT_EQ(g.call(symbols::sym_ChrIsVisible, {0}), 0u);
}

}  // namespace
}  // namespace battle_test
