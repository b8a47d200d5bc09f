// The record-keeping command groups (records_program.cpp), recompiled and under qemu-mipsel:
// the two buffers are equal, and every script's globals hold what its checks should leave.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_script_records_program_program.h"
#include "support/clock_at_zero.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;

enum Block { kSetup, kSetupByScript, kSetupDirect, kSetupCleared, kSetupPaths, kProgress, kSave, kItems, kItemsHeap, kSaveMenu, kNetwork, kNetworkPolled, kNetworkConsole, kRules, kBlocks };

struct ScriptRun {
  u32 frames = 0;
  std::vector<u32> globals;
  bool operator==(const ScriptRun&) const = default;
};

std::vector<ScriptRun> runs_of(const std::vector<kelprun::u8>& bytes) {
  std::vector<u32> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  std::vector<ScriptRun> runs;
  for (std::size_t at = 0; at + 2 <= words.size() && runs.size() < kBlocks;) {
    ScriptRun run;
    run.frames = words[at];
    const u32 count = words[at + 1];
    if (at + 2 + count > words.size()) break;
    run.globals.assign(words.begin() + static_cast<long>(at) + 2, words.begin() + static_cast<long>(at + 2 + count));
    runs.push_back(run);
    at += 2 + count;
  }
  return runs;
}

constexpr u32 kPrintf = 0x13A5ABEF, kIoOpen = 0x109F50BC, kGetThreadId = 0x293B45B8;
std::string printed;

// A fatal stop prints its line (the text is the format itself, a0); the test shows it.
// There are no files: a data file the script loads is missing. The thread id the matching's
// lock asks for is refused, as the Linux build's stand-in does.
const test_support::RecompiledRun& recompiled_run() {
  static const auto run = test_support::run_recompiled(
      game_script_records_program_program(), [](kelprun::Runtime& runtime) {
        test_support::register_clock_at_zero(runtime);
        kelprun::register_hle(runtime, "SysMemUserForUser", kPrintf,
                              [](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
                                printed += r.memory.read_string(ctx.gpr(kelprun::AllegrexContext::kA0), 256);
                                ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                              });
        kelprun::register_hle(runtime, "IoFileMgrForUser", kIoOpen,
                              [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                                ctx.gpr(kelprun::AllegrexContext::kV0) = 0x80010002;
                              });
        kelprun::register_hle(runtime, "ThreadManForUser", kGetThreadId,
                              [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                                ctx.gpr(kelprun::AllegrexContext::kV0) = 0xFFFFFFFF;
                              });
      });
  return run;
}

std::vector<ScriptRun> checked_runs() {
  const auto runs = runs_of(recompiled_run().result);
  EXPECT_EQ(runs.size(), std::size_t{kBlocks});
  return runs;
}

TEST(GameScriptRecords, RecompiledEqualsQemu) {
  EXPECT_EQ(recompiled_run().stop_reason, test_support::kThreadReturned) << printed;
  const auto ours = runs_of(recompiled_run().result);
  const auto qemu = runs_of(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_SCRIPT_RECORDS_PROGRAM_LINUX_ELF));
  ASSERT_EQ(ours.size(), std::size_t{kBlocks});
  EXPECT_EQ(ours, qemu);
}

// Groups 60, 62 and 65: the battle words, resets and reward records by the commands' rules,
// each form's length by the marker behind it, the installs equal to the game's own calls on
// the same package, and the paths equal to build_resource_path's.
TEST(GameScriptRecords, BattleSetupRewardsAndPaths) {
  const auto runs = checked_runs();
  ASSERT_EQ(runs.size(), std::size_t{kBlocks});
  const std::vector<u32>& g = runs[kSetup].globals;
  ASSERT_EQ(g.size(), 96u);
  const u32 none = 0xFFFFFFFFu;
  const std::vector<u32> battle = {1234, 7, 5, 99, 0, 0, 77, 0, 0, 0, 9, 3, 1, 0, 0, none};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 16), battle);
  const std::vector<u32> rewards = {1, 50, 1, 0, 50, 9, 0, 0, 0, 0, 1, 0, 0};
  EXPECT_EQ(std::vector<u32>(g.begin() + 16, g.begin() + 29), rewards);
  EXPECT_EQ(std::vector<u32>(g.begin() + 29, g.begin() + 32), (std::vector<u32>{0, 1, 1})) << "paths";
  for (u32 marker = 1; marker <= 21; ++marker) EXPECT_EQ(g[31 + marker], marker) << "form before marker " << marker;
  const std::vector<u32>& by_script = runs[kSetupByScript].globals;
  const std::vector<u32>& cleared = runs[kSetupCleared].globals;
  ASSERT_EQ(by_script.size(), 12u);
  EXPECT_EQ(by_script, runs[kSetupDirect].globals);
  ASSERT_EQ(cleared.size(), 12u);
  for (std::size_t i = 0; i < by_script.size(); ++i) EXPECT_NE(by_script[i], cleared[i]) << "table " << i;
  const std::vector<u32>& paths = runs[kSetupPaths].globals;
  ASSERT_EQ(paths.size(), 6u);
  EXPECT_EQ(std::vector<u32>(paths.begin(), paths.begin() + 3), (std::vector<u32>{1, 1, 1}));
  for (std::size_t i = 3; i < 6; ++i) EXPECT_GT(paths[i], 0u) << "path " << i - 3;
}

// Group 68's progress family: each check of the script as the commands' rules give it (the
// comment beside each check in the script says why), then every form's length. The date is
// the test clock's (tick 0) in both builds.
TEST(GameScriptRecords, ProgressGoalTablesCountersClocksAndStatistics) {
  const auto runs = checked_runs();
  ASSERT_EQ(runs.size(), std::size_t{kBlocks});
  const std::vector<u32>& g = runs[kProgress].globals;
  const auto w = [](int64_t v) { return static_cast<u32>(v); };
  const std::vector<u32> checks = {
      77, 77, 5, 77, 1, 123, 0, 5,                       // progress words, rows, all five, a text entry
      42, 42, 7,                                         // thresholds
      1, 0, 0xE1, 0xC1, 9,                               // the save mask word
      1, 0, 0x200, 0x8001, 0x8000, w(-3),                // flag sets, the flag word, the progress short
      w(-1), 1, 1, 1, 1, 1, 0, 7, 7, 1, 55, 0, 1, 0, 0,  // goal tables, resets, unlock all
      0, 0, 1, 1, 0, 1,                                  // wireless goal wins
      w(-1), 5, 10, 15, 27, 3, 27, 99, 0,                // script mode and parameters
      9999, 9999, 1, 99998, 99999, 99999, 0, 1,          // counters at their limits
      w(-1), w(-1), w(-1), 5, 3, 0, 1, 2, 0, 5, 0, 0,    // clock digits: 5.30 s, 12:05:00
      9, 9, 5, 9, 9, 9, w(-1), w(-1), w(-1), 0, 0, 0,    // 200 minutes: 99:59:99; zero
      100, 99, 9999, 3, 7, 15, 13, 0, 0, 100, 9999, 0,   // fighter statistics
      3,                                                 // the goal grade outside sub-mode 1
      w(-1), 20, 5, 20, w(-1),                           // the challenge's slots, in the rule mode only
      9, 4, 0,                                           // the goal battle's start: 134 skipped, then kept and cleared
      0, 0, 6, 6, 0x10101,                               // (g105, g106 below) the new unlocks, the date
      0, 1, 1, 0, 0};                                    // the trigger check: bit, fires, spent, no fighter
  ASSERT_EQ(checks.size(), 115u);
  ASSERT_EQ(g.size(), checks.size() + 43);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (i != 105 && i != 106) EXPECT_EQ(g[i], checks[i]) << "g" << i;
  }
  const u32 flagged = static_cast<int32_t>(g[106]) > 0 ? 0x800001u : 0u;
  EXPECT_EQ(g[105], 0x440001u | flagged) << "battle 113's rule flags";
  for (u32 marker = 1; marker <= 43; ++marker) {
    EXPECT_EQ(g[checks.size() + marker - 1], marker) << "form before marker " << marker;
  }
}

// Groups 121 and 122: the flags by each mode, fields across bytes and at the block's end,
// counts, the kept parts copied into the options record, the options word and the damage rate;
// then every form's length.
TEST(GameScriptRecords, OptionsAndSystemFlags) {
  const auto runs = checked_runs();
  ASSERT_EQ(runs.size(), std::size_t{kBlocks});
  const std::vector<u32>& g = runs[kSave].globals;
  ASSERT_EQ(g.size(), 48u);
  const std::vector<u32> checks = {1, 0x20, 0, 1, 1, 0, 0, 9, 0x2AB, 0xAAC0, 0xAAC0, 0xFF, 6, 0, 0,
                                   1, 1, 7, 7, 0x3F800000, 8};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 21), checks);
  for (u32 marker = 1; marker <= 9; ++marker) EXPECT_EQ(g[20 + marker], marker) << "form before marker " << marker;
}

// Group 68's items, names, saved teams, ranking records, usage counts and data files: each
// check of the script as the commands' rules give it (the comment beside each check in the
// script says why), then every form's length.
TEST(GameScriptRecords, ItemsNamesTeamsRankingsAndDataFiles) {
  const auto runs = checked_runs();
  ASSERT_EQ(runs.size(), std::size_t{kBlocks});
  const std::vector<u32>& g = runs[kItems].globals;
  const auto w = [](int64_t v) { return static_cast<u32>(v); };
  const u32 end = 0xFFFE;
  const std::vector<u32> checks = {
      4, 6, 3, 470, 476, 0, 0, 470, 5, 8, 8, 470, 7, 0, 8, 0,      // item_count's forms and orders
      470, 0, 1, 0, 1,                                             // the one item left; item flags
      470, 253, 470 | 253u << 16, 7,                               // equipped-item slots
      20, 3, 0x8142, 1, 0xFFFF, w(-3), 200, 0,                     // loadout fields, material bytes
      1, 0, 1, 0, 1, 253 | 253u << 16,                             // custom sets
      100, 1, w(-1), 0, w(-1), 0, w(-1), w(-1), 5, 0x2345, 1,      // the scratch name, the mark
      1, 0, 311, 0x20008142, 63,                                   // a reset team
      1, 1, 11, 2, 41, 0x20008142, 0x20000000, 63, 0,              // a stored team
      1, 7, w(-10), 0, 55, 55,                                     // extra values, names
      3, 11, 1, 0x20008142, 40, end << 16 | 55, 0x100,             // a team applied to slot 1
      12, 0x20000000, 41, w(-1), 0, end << 16 | end, 33u << 16, 444,  // slot 3; detached; slot fields
      77, 88, 88, 77, 9, 0x6B6E6152, 0x100, 0x05050500,            // ranking values and names
      0x00787878, 0x00050500,                                      // a name cut at 255 characters
      12, 34, 5, 6, 12, 0, 5, 0,                                   // entries stored; a team battle
      1, 1, 1, 2, 2, 1};                                           // usage counts
  ASSERT_EQ(checks.size(), 109u);
  ASSERT_EQ(g.size(), 120u + 40u);
  for (std::size_t i = 0; i < checks.size(); ++i) EXPECT_EQ(g[i], checks[i]) << "g" << i;
  EXPECT_EQ(g[109] & 0xFF, u32{'_'}) << "a fresh board name";
  EXPECT_EQ(g[110] & 0xFFFF, 0u) << "the board names' marks";
  const std::vector<u32> data = {2, 99, w(-7), 0, 0, w(-7)};
  EXPECT_EQ(std::vector<u32>(g.begin() + 111, g.begin() + 117), data) << "data rows";
  EXPECT_EQ(g[117], 0u) << "slot 2 after loading a missing file";
  EXPECT_EQ(g[118], 0u) << "slot 1 freed";
  EXPECT_EQ(g[119], w(-7)) << "a freed slot reads nothing";
  for (u32 marker = 1; marker <= 40; ++marker) EXPECT_EQ(g[119 + marker], marker) << "form before marker " << marker;
  ASSERT_EQ(runs[kItemsHeap].globals.size(), 1u);
  EXPECT_EQ(runs[kItemsHeap].globals[0], 2u) << "the freed block and the one a load replaced back in the heap";
}

// Group 120: the work area cleared with the system words, the script bytes (signed), the
// word and its copy, the marked operand, the menu word, a missing file with its size word,
// the message id and the main loop's word on the way out; then the forms' lengths.
TEST(GameScriptRecords, SaveMenuWorkAreaAndWords) {
  const auto runs = checked_runs();
  ASSERT_EQ(runs.size(), std::size_t{kBlocks});
  const std::vector<u32>& g = runs[kSaveMenu].globals;
  ASSERT_EQ(g.size(), 16u + 28u);
  const std::vector<u32> checks = {0, 0, 0, 0xFFFFFFFD, 0, 9, 0x000900FD, 0x1234, 0x1234, 0x010000F0,
                                   44, 1, 0, 0x83A0, 5, 240};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 16), checks);
  for (u32 marker = 1; marker <= 28; ++marker) EXPECT_EQ(g[15 + marker], marker) << "form before marker " << marker;
}

// Groups 135 and 136 with no network: the session's form in the wireless game (link kinds,
// consoles, index), the link flag word, the zero answers (25 dropping the stacked word), the
// ranking reads before any answer (-1 and 0 forms), board indexes and a fresh board name, a
// refused request, the connection's flags after a begin and a stop; the session protocol's
// rows with no link open (the value table and its inline word, the countdown, the checks'
// answers); then the forms' lengths; the links' rows (the control error taken once and the
// events cleared, link 0's role, check, error and channels, the links counted into the
// session's form), a found peer's and a room member's names (the member's MAC printed on the
// debug console) and the hello's refresh; and the polling moved to the worker thread.
TEST(GameScriptRecords, WirelessAndRankingBridges) {
  const auto runs = checked_runs();
  ASSERT_EQ(runs.size(), std::size_t{kBlocks});
  const std::vector<u32>& g = runs[kNetwork].globals;
  ASSERT_EQ(g.size(), 24u + 21u + 13u + 13u + 22u + 34u);
  const u32 none = 0xFFFFFFFFu;
  const std::vector<u32> wireless = {0, 1, 3, 2, 2, 0x55, 0, 11};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 8), wireless);
  const std::vector<u32> ranking = {0, none, 0, 0, none, 12, 9, none};
  EXPECT_EQ(std::vector<u32>(g.begin() + 8, g.begin() + 16), ranking);
  const std::vector<u32> name_and_reads = {0, 0x76727573 /* "surv" */, 0x6C617669 /* "ival" */, none, none, none, none, 3};
  EXPECT_EQ(std::vector<u32>(g.begin() + 16, g.begin() + 24), name_and_reads);
  for (u32 marker = 1; marker <= 21; ++marker) EXPECT_EQ(g[23 + marker], marker) << "form before marker " << marker;
  const u32 not_yet = 0xFFFFFFFEu;
  const std::vector<u32> session = {55, 1, 0, 0, none, 1, 1, not_yet, none, none, none, 1, 1};
  EXPECT_EQ(std::vector<u32>(g.begin() + 45, g.begin() + 58), session);
  for (u32 marker = 22; marker <= 34; ++marker) EXPECT_EQ(g[36 + marker], marker) << "form before marker " << marker;
  const std::vector<u32> links = {0x7001, 0, 0, 1, 0, 0x80410711, 0, 0x100, 1, 2, 0, 0, 1};
  EXPECT_EQ(std::vector<u32>(g.begin() + 71, g.begin() + 84), links);
  const std::vector<u32> names = {0, 0x33207265 /* "er 3" */, 0, 0, 0, 0, 7, 1};
  EXPECT_EQ(std::vector<u32>(g.begin() + 84, g.begin() + 92), names);
  EXPECT_EQ(g[92], 35u) << "the lockstep reset's form";
  const std::vector<u32> control = {15, static_cast<u32>(-5), 0x7003, none, none, 15};
  EXPECT_EQ(std::vector<u32>(g.begin() + 93, g.begin() + 99), control) << "progress in r19 alone, the error, no events";
  const std::vector<u32> matching = {3, 3, 1, 0, 0, 0, 0, 0x79616C50 /* "Play" */, 7, 0, none,
                                     0, 0, none, none, 0, 0, 15, 0, 0};
  EXPECT_EQ(std::vector<u32>(g.begin() + 99, g.begin() + 119), matching)
      << "state, room, hellos, names, tag, positions, marks, target, cancel, disband, room clear";
  EXPECT_EQ(std::vector<u32>(g.begin() + 119, g.begin() + 121), (std::vector<u32>{0, 1})) << "the script flag word";
  const u32 marked = 0x80000000u;
  const std::vector<u32> outcomes = {marked | 2, 2, 1, 2, marked | 2, 1};
  EXPECT_EQ(std::vector<u32>(g.begin() + 121, g.end()), outcomes) << "the outcome codes";
  EXPECT_EQ(runs[kNetworkPolled].globals, std::vector<u32>{1});
  const std::vector<u32>& console = runs[kNetworkConsole].globals;
  ASSERT_EQ(console.size(), 33u);
  EXPECT_EQ(console[0], 1u) << "one line: room entry 1's MAC";
  EXPECT_STREQ(reinterpret_cast<const char*>(&console[1]), "02:00:00:00:00:02");
}

// Group 68's rule rows over the current rule's bracket (six participants, then 53): each check
// of the script as the row's forms give it (the comment beside each check says why).
TEST(GameScriptRecords, RuleRowsAskTheSlotsOfTheCurrentRulesBracket) {
  const auto runs = checked_runs();
  ASSERT_EQ(runs.size(), std::size_t{kBlocks});
  const auto none = static_cast<u32>(-1);
  const std::vector<u32> checks = {1, 1, 0, 1, 0,  // used, in both results; a third member
                                   4, none,        // the n-th used slot
                                   4, 4, none,     // a slot's rank
                                   77, 78,         // another form
                                   3, 22, 1};      // operands as text entries
  ASSERT_EQ(runs[kRules].globals.size(), 88u);
  EXPECT_EQ(std::vector<u32>(runs[kRules].globals.begin(), runs[kRules].globals.begin() + 15), checks);
}

// Group 68's rule rows over the script's contest (its comment gives the fixture): the current
// rule, the record fields, the entries, pairs, ranking and results, the bracket sizes, the
// class counts, the saved player and the checks outside and inside a rule battle, the bracket
// words, the coin tosses and the start of a series with its first battle set up.
TEST(GameScriptRecords, RuleRowsAskTheRulesTheirContestAndItsChecks) {
  const auto runs = checked_runs();
  ASSERT_EQ(runs.size(), std::size_t{kBlocks});
  const std::vector<u32>& g = runs[kRules].globals;
  ASSERT_EQ(g.size(), 88u);
  const auto s = [](int32_t v) { return static_cast<u32>(v); };
  const std::vector<u32> rules = {0, 4, 4, 0, 0, s(-1), s(-1)};  // the current rule; the slot reset
  EXPECT_EQ(std::vector<u32>(g.begin() + 15, g.begin() + 22), rules);
  const std::vector<u32> fields = {0x42, 5, 3, s(-2), s(-1), 0};
  EXPECT_EQ(std::vector<u32>(g.begin() + 22, g.begin() + 28), fields);
  const std::vector<u32> entries = {41, 2, 7, 41, 0, 1, 0, 5};  // by player and by entry; the count
  EXPECT_EQ(std::vector<u32>(g.begin() + 28, g.begin() + 36), entries);
  const std::vector<u32> bracket = {32, 9, 6, s(-1), 9, 4, 2, 0, 1, s(-1), s(-1)};  // pairs, ranks, results
  EXPECT_EQ(std::vector<u32>(g.begin() + 36, g.begin() + 47), bracket);
  const std::vector<u32> sizes = {8, 2, 4, 64, 64, 0x80000000u};
  EXPECT_EQ(std::vector<u32>(g.begin() + 47, g.begin() + 53), sizes);
  const std::vector<u32> classes = {2, 1, 1, 52};
  EXPECT_EQ(std::vector<u32>(g.begin() + 53, g.begin() + 57), classes);
  const std::vector<u32> outside = {0, 0, 1, 0};
  EXPECT_EQ(std::vector<u32>(g.begin() + 57, g.begin() + 61), outside) << "outside a rule battle";
  const std::vector<u32> inside = {33, 44, 0x40000001, 1, 64, 0, 0, 1, 0, 0x5A, 0, 0, s(-32765), s(-3)};
  EXPECT_EQ(std::vector<u32>(g.begin() + 61, g.begin() + 75), inside) << "in a rule battle";
  // Each toss answers the side it recorded as match 0's result (rule 0 is a round robin).
  for (const u32 toss : {75u, 77u}) {
    EXPECT_LE(g[toss], 1u) << toss;
    EXPECT_EQ(g[toss + 1], 0xEEEEEE00u | g[toss]) << toss;
  }
  const std::vector<u32> started = {77, 78, 2, 5, 0x20};
  EXPECT_EQ(std::vector<u32>(g.begin() + 79, g.begin() + 84), started);
  EXPECT_GE(g[84], 51u) << "a series fights on a stage of 51-54";
  EXPECT_LE(g[84], 54u);
  const std::vector<u32> players = {50, 12, 2};
  EXPECT_EQ(std::vector<u32>(g.begin() + 85, g.end()), players);
}

}  // namespace
