// Group 61 recompiled on the two test fighters: every row ends where its length says; the
// roster builds from the player entries (clamped costumes, at most twelve), walks and tells
// entries apart; the player commands take their character from the current roster entry; the
// battle state tests, clock digits and the clock-seeded generator; and the faults stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighter_guest.h"
#include "game_script_fighter_cmds_program.h"
#include "kelprun/hle.h"

namespace {

using fighter_guest::entries;
using fighter_guest::globals_of;
using fighter_guest::guest;
using fighter_guest::num;
using kelprun::u32;
namespace symbols = recompiled_game_script_fighter_cmds::symbols;

constexpr u32 kRoster = 4664;
constexpr u32 kEntryBytes = 440;

// The class of character `id` in the character class table.
std::string char_class(int id, int classes) {
  return "  mov r10, #" + num(symbols::sym_CharClassTable) + "\n  mov [r10+" + num(4 * id) + "], #" + num(classes) +
         "\n";
}

// Player entry p: its character, costume, partner and four extra members.
std::string entry(int p, int character, int costume, int partner = 0, std::vector<int> extras = {}) {
  const u32 at = kEntryBytes * p;
  std::string s = entries() + "  mov [r11+" + num(at + 8) + "], #" + num(character) + "\n  mov [r11+" + num(at + 12) +
                  "], #" + num(costume) + "\n  mov [r11+" + num(at + 360) + "], #" + num(partner) + "\n";
  extras.resize(4);
  for (int j = 0; j < 4; ++j) s += "  mov [r11+" + num(at + 364 + 4 * j) + "], #" + num(extras[j]) + "\n";
  return s;
}

// The roster's 160 bytes and the two words behind them into globals `first` on.
std::string copy_roster(u32 first) {
  std::string s;
  for (u32 i = 0; i < 42; ++i) s += "  mov [h44+" + num(4 * (first + i)) + "], [b56+" + num(kRoster + 4 * i) + "]\n";
  return s;
}

// An entry as its three words.
std::vector<u32> roster_words(int character, int costume, int player, int partner, int extra) {
  return {static_cast<u32>(character) | static_cast<u32>(costume) << 16 | static_cast<u32>(player) << 24,
          static_cast<u32>(partner), static_cast<u32>(extra)};
}

const char* const kFlowRows[] = {
    "battle_next_step", "battle_pause_step", "pack_request #3, #1, #0, #0", "battle_create #9, #0",
    "pack_load #3, #1, #0, #0", "costumes_resolve", "player_pack_request #3, #0, #0, #0",
    "player_pack_load #3, #0, #0, #0", "roster_word 1, #5", "roster_walk 2", "fighter_to_ground r2",
    "battle_test 1, #0", "player_present #0", "stage_hook #1, #2", "flow_consume #1, #2",
    "entry_counters_clear", "session_flag_set", "teams_assign", "frames_clock 0, #100", "frames_hms 1, #100",
    "battle_phase #0", "random_seed_clock", "session_state_step #0",
};

// The clock read of 41 answers a fixed word.
constexpr u32 kClockLow = 0x89ABCDEFu, kGetSystemTimeLow = 0x369ED59D;

void register_clock() {
  kelprun::register_hle(guest().runtime(), "ThreadManForUser", kGetSystemTimeLow,
                        [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                          ctx.gpr(kelprun::AllegrexContext::kV0) = kClockLow;
                        });
}

TEST(BattleFlowForms, EveryRowEndsWhereItsLengthSays) {
  register_clock();
  // 16 and 17 stop; 14 plays a movie, which needs the host's movie services: its length is
  // checked by the run that shows it (movie_row_native_test.cpp).
  fighter_guest::check_row_lengths({61}, kFlowRows, {14, 16, 17});
}

// Partners and extra members follow their player; costumes of partners and members are
// clamped to the character's classes (class 0 gives 0), the player's keeps its low byte.
TEST(BattleFlowRoster, BuildsFromTheEntriesWithClampedCostumes) {
  std::string body = char_class(5, 3) + char_class(7, 2) + char_class(9, 0) + char_class(11, 4) +
                     entry(0, 5, 0x102, 7, {9, 0, 11, 0}) + entry(1, 0, 1, 20, {21}) + entry(2, 12, 1) + entry(3, 0, 0);
  // Whatever an earlier walk left is cleared.
  for (u32 i = 4; i < 40; ++i) body += "  mov [b56+" + num(kRoster + 4 * i) + "], #-1\n";
  body += "  mov [b56+" + num(kRoster + 4) + "], #7\n  roster_walk 0\n  mov [h44+168], r19\n  mov [h44+172], r21\n" +
          copy_roster(0);
  const std::vector<u32> g = globals_of(body, 1, 48);
  EXPECT_EQ(g[0], 5u) << "count";
  EXPECT_EQ(g[1], 0u) << "cursor";
  EXPECT_EQ(g[42], 5u);
  EXPECT_EQ(g[43], 5u);
  const std::vector<std::vector<u32>> expected = {
      roster_words(5, 2, 0, 0, -1), roster_words(7, 1, 0, 1, -1), roster_words(9, 0, 0, 0, 0),
      roster_words(11, 3, 0, 0, 2), roster_words(12, 1, 2, 0, -1)};
  for (u32 e = 0; e < 12; ++e) {
    const std::vector<u32> got(g.begin() + 4 + 3 * e, g.begin() + 7 + 3 * e);
    EXPECT_EQ(got, e < expected.size() ? expected[e] : std::vector<u32>(3, 0)) << "entry " << e;
  }
}

// Four players with a partner and four members each would be 24: the build stops at twelve and
// the words behind the table stay.
TEST(BattleFlowRoster, ABuildOfMoreThanTwelveStopsAtTwelve) {
  std::string body;
  for (int p = 0; p < 4; ++p) body += entry(p, 10 + p, 0, 20 + p, {30 + p, 40 + p, 50 + p, 60 + p});
  body += "  mov [b56+" + num(kRoster + 160) + "], #0x5A5A\n  mov [b56+" + num(kRoster + 164) + "], #0x6B6B\n";
  body += "  roster_walk 0\n  mov [h44+168], r19\n" + copy_roster(0);
  const std::vector<u32> g = globals_of(body, 1, 48);
  EXPECT_EQ(g[0], 12u);
  EXPECT_EQ(g[42], 12u);
  EXPECT_EQ((std::vector<u32>{g[40], g[41]}), (std::vector<u32>{0x5A5A, 0x6B6B}));
  EXPECT_EQ(std::vector<u32>(g.begin() + 4 + 33, g.begin() + 4 + 36), roster_words(61, 0, 1, 0, 3)) << "last entry";
}

// Current, next and "differs" against the reference entry (+8) over a build of five.
TEST(BattleFlowRoster, WalksAndTellsEntriesApart) {
  std::string body = entry(0, 5, 2, 7, {9}) + entry(1, 0, 0) + entry(2, 5, 2) + entry(3, 8, 0);
  body += "  roster_walk 1\n  mov [h44+0], r19\n  mov [h44+4], r21\n"  // empty: -1, 0
          "  roster_walk 0\n"                                           // 5 0 / 7 / 9 / 5 2 / 8
          "  roster_word 1, #0\n";
  for (int step = 0; step < 5; ++step) {
    const std::string at = num(8 + 12 * step);
    body += "  roster_walk 1\n  mov [h44+" + at + "], r19\n  mov [h44+" + num(12 + 12 * step) + "], r21\n"
            "  roster_walk 3\n  mov [h44+" + num(16 + 12 * step) + "], r21\n  roster_walk 2\n";
  }
  body += "  roster_walk 1\n  mov [h44+68], r19\n  mov [h44+72], r21\n";
  const std::vector<u32> g = globals_of(body, 1, 24);
  const u32 none = 0xFFFFFFFFu;
  const std::vector<u32> expected = {none, 0,
                                     0, 1, 1,   // next is 7
                                     1, 1, 1,   // 9
                                     2, 1, 0,   // next is 5 in costume 2, as entry 0
                                     3, 1, 1,   // 8
                                     4, 1, 1,   // past the count: differs
                                     none, 0};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 19), expected);
}

// Sub 8: selector 0x10 picks +12, a low nibble writes A; the result is the word.
TEST(BattleFlowRoster, ScriptWordsBySelector) {
  const std::vector<u32> g = globals_of(
      "  roster_word 1, #41\n  mov [h44+0], r19\n  roster_word 0x11, #42\n  mov [h44+4], r21\n"
      "  roster_word 0x10, #99\n  mov [h44+8], r19\n  roster_word 0, #99\n  mov [h44+12], r19\n"
      "  mov [h44+16], [b56+4672]\n  mov [h44+20], [b56+4676]\n");
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 6), (std::vector<u32>{41, 42, 42, 41, 41, 42}));
}

// The player commands with B given still take the partner or member of the current roster
// entry; B < 0 takes the entry's player; an empty entry answers 0 (6) or writes nothing (7).
TEST(BattleFlowRoster, PlayerCommandsResolveThroughTheCurrentEntry) {
  // Character 95 is past the last one: it has no package.
  std::string body = entry(0, 5, 2, 7, {9, 0, 11}) + entry(1, 0, 0) + entry(2, 12, 1) + entry(3, 95, 0);
  body += "  player_present #-1\n  mov [h44+0], r21\n"  // before a build: entry 0's player 0
          "  player_present #1\n  mov [h44+4], r21\n"
          "  roster_walk 0\n"                             // 5 / 7 partner / 9 / 11 member 2 / 12 / 95
          "  player_pack_request #3, #0, #-1, #0\n  mov [h44+8], r19\n"
          "  roster_walk 2\n  player_pack_request #3, #2, #0, #0\n  mov [h44+12], r19\n"
          "  roster_walk 2\n  roster_walk 2\n  player_pack_request #3, #0, #0, #0\n  mov [h44+16], r19\n"
          "  roster_walk 2\n  player_pack_request #3, #-1, #0, #0\n  mov [h44+20], r19\n"
          "  player_present #-1\n  mov [h44+24], r21\n"
          "  mov r19, #77\n  mov r21, #78\n  player_pack_load #3, #1, #0, #0\n  mov [h44+28], r19\n"
          "  mov [h44+32], r21\n"
          "  player_pack_request #3, #1, #0, #0\n  mov [h44+36], r19\n"
          "  player_pack_load #6, #3, #0, #0\n  mov [h44+40], r19\n  mov [h44+44], r21\n";
  const std::vector<u32> g = globals_of(body);
  EXPECT_EQ(g[0], 1u);
  EXPECT_EQ(g[1], 0u);
  EXPECT_EQ(g[2], 5u) << "player 0 itself";
  EXPECT_EQ(g[3], 0u) << "the partner entry with B = 2: player 2 has no partner character";
  EXPECT_EQ(g[4], 11u) << "member 2 of player 0";
  EXPECT_EQ(g[5], 12u) << "player 2 from the entry";
  EXPECT_EQ(g[6], 1u);
  EXPECT_EQ((std::vector<u32>{g[7], g[8]}), (std::vector<u32>{77, 78})) << "an empty entry loads nothing";
  EXPECT_EQ(g[9], 0u);
  EXPECT_EQ((std::vector<u32>{g[10], g[11]}), (std::vector<u32>{0, 0})) << "kind 6 without a package";
}

// A load that the installed copy would not serve is made once, and the side flags stay.
TEST(BattleFlowPacks, ALoadWithoutTheInstalledCopyIsMadeOnce) {
  const std::string use = "  mov r10, #" + num(symbols::sym_GameInstalledUse) + "\n";
  for (const auto& [installed, in_use] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-2, 1}}) {
    SCOPED_TRACE(installed);
    const std::vector<u32> g = globals_of(
        use + "  mov [r10+0], #" + num(in_use) + "\n  mov [b53+0x1A98], #" + num(installed) +
        "\n  mov [b56+4], #0\n  pack_load #3, #1, #0, #0\n  mov [h44+0], [b56+4]\n  mov [h44+4], [b53+0x1A98]\n"
        "  mov [h44+8], [r10+0]\n");
    EXPECT_EQ(g[0], 0u);
    EXPECT_EQ(g[1], static_cast<u32>(installed));
    EXPECT_EQ(g[2], static_cast<u32>(in_use));
  }
}

// Selector 1 the scene code, 8 the loading flag, 9 the set-up bits, others the game mode.
TEST(BattleFlowTests, BattleStateWordsBySelector) {
  const std::vector<u32> g = globals_of(
      "  mov [b56+20], #6\n  mov [b56+0], #0x21\n  mov [b56+40], #0x300\n  mov [b56+12], #5\n"
      "  battle_test 1, #6\n  mov [h44+0], r21\n  battle_test 1, #5\n  mov [h44+4], r21\n"
      "  battle_test 8, #0\n  mov [h44+8], r21\n  battle_test 9, #0x201\n  mov [h44+12], r21\n"
      "  battle_test 0, #5\n  mov [h44+16], r21\n  battle_test 7, #6\n  mov [h44+20], r21\n");
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 6), (std::vector<u32>{1, 0, 0x20, 0x200, 1, 0}));
}

// Clock digits at 30 frames a second, below and at the caps; selector 3 gives 0.
TEST(BattleFlowClock, DigitsBelowAndAtTheCaps) {
  struct Case {
    const char* form;
    int frames;
    u32 digits[3];
  };
  const Case cases[] = {
      {"frames_clock", 5399, {2, 59, 96}},        {"frames_clock", 179999, {99, 59, 96}},
      {"frames_clock", 180000, {99, 59, 99}},     {"frames_clock", 0, {0, 0, 0}},
      {"frames_hms", 108000, {1, 0, 0}},          {"frames_hms", 10799999, {99, 59, 59}},
      {"frames_hms", 10800000, {99, 59, 59}},     {"frames_hms", 3661 * 30, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + num(c.frames));
    std::string body;
    for (int s = 0; s < 4; ++s) {
      body += "  mov r19, #7\n  " + std::string(c.form) + " " + num(s) + ", #" + num(c.frames) + "\n  mov [h44+" +
              num(4 * s) + "], r19\n";
    }
    const std::vector<u32> g = globals_of(body);
    EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 4), (std::vector<u32>{c.digits[0], c.digits[1], c.digits[2], 0}));
  }
}

TEST(BattleFlowClock, TheGeneratorIsSeededWithTheClocksLowWord) {
  register_clock();
  constexpr u32 kSeedOffset = 16;
  globals_of("  random_seed_clock\n");
  EXPECT_EQ(guest().runtime().memory.load32(symbols::sym_GameMath + kSeedOffset), kClockLow);
}

// The phase word is stored (and broadcast).
TEST(BattleFlowPhase, ThePhaseIsStored) {
  const std::vector<u32> g = globals_of("  battle_phase #3\n  mov [h44+0], [b56+8]\n");
  EXPECT_EQ(g[0], 3u);
}

// 61/30 runs the mode-3 result step: a contest not yet over (no rule format) stays in state
// 8 and goes on to the next match; a state without a step is answered as it stands.
TEST(BattleFlowForms, TheSessionStepRunsTheModeThreeResultStep) {
  const std::vector<u32> g = globals_of(
      "  mov [b56+24], #8\n  mov [b56+96], #4\n  session_state_step #0\n  mov [h44+0], r19\n  mov [h44+4], r21\n"
      "  mov [h44+8], [b56+96]\n  mov [b56+24], #11\n  session_state_step #0\n  mov [h44+12], r19\n");
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 4), (std::vector<u32>{8, 8, 5, 11}));
}

TEST(BattleFlowFaults, PlayersRosterMembersAndTheEndlessFormsStop) {
  const std::string first = entry(0, 5, 0);
  const std::string built_one = first + "  mov [b56+4664], #1\n";
  const std::string bad_player = built_one + "  mov [b56+4680], #0x09000005\n  player_present #-1";
  const std::string bad_member = built_one + "  mov [b56+4688], #4\n  player_pack_request #3, #0, #0, #0";
  fighter_guest::check_faults(
      {
          {"player_present #4", "player outside 0-3"},
          {"player_pack_request #3, #4, #0, #0", "player outside 0-3"},
          {"player_pack_load #3, #7, #0, #0", "player outside 0-3"},
          {bad_player.c_str() + 2, "player outside 0-3"},
          {bad_member.c_str() + 2, "extra member outside 0-3"},
          {"flow_reserved16", "never ends"},
          {"flow_reserved17", "never ends"},
          {"fighter_to_ground #0", "null object operand"},
      },
      61);
}

}  // namespace
