// Group 70 recompiled on the two test fighters: every row ends where its length says, the
// status word operations, the match point, the score bonuses, the pairings, the leading team,
// the team order and the state publication give what they should, and the score records
// outside the four, a missing target and an unknown lead mode stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighter_guest.h"
#include "game_script_fighter_cmds_program.h"

namespace {

using fighter_guest::float_bits;
using fighter_guest::globals_of;
using fighter_guest::guest;
using fighter_guest::kNone;
using fighter_guest::Member;
using fighter_guest::program;
using fighter_guest::ScriptRun;
using kelprun::u32;

namespace symbols = recompiled_game_script_fighter_cmds::symbols;


// "mov r10, #address" for a record of the program's image.
std::string address_in_r10(u32 address) { return "  mov r10, #" + std::to_string(address) + "\n"; }
const u32 kRoundsToWin = symbols::sym_GamePlayerEntries + 4 * 440 + 16;
const u32 kTaskMessage = symbols::sym_GameSysWork + 0x170;
const u32 kEventKind = symbols::sym_GameEventBlock + 4;

const char* const kRosterRows[] = {
    "fighter_tables_init", "fighter_tables_reset", "fighter_destroy #0, #0", "battle_control_pass #0",
    "fighter_control_step r2, #0", "fighter_apply_pushes r2, #0", "fighter_sync_model r2", "battle_frame_step #0",
    "roster_reserved8 #0, 7", "fighter_draw #0", "fighter_set_opponent r2, r3", "fighter_word_op r2, #1, 0x10000",
    "team_count_flags #0, #0, #1", "others_count_flags r2, #0, #1", "fighters_settled #3", "fighter_marked r2",
    "fighter_is_active r2", "char_package_path #1, #0", "pairing_word #1", "roster_reserved19 #0, #1, #2",
    "fighter_by_slot #1", "fighter_by_player #0", "team_first #1", "fighter_owner r2", "team_member r2, #0",
    "fighter_linked r2", "score_add r2, #10, #1, #0", "score_add_combo r2", "score_clear #0", "wins_add #0",
    "wins_clear #3", "fighter_match_point r2, #0", "score_set #1, #5", "bonus_rounds #1", "bonus_per_unit #2",
    "bonus_pair_a #1, #2", "bonus_difference #3, #1", "bonus_pair_b #1, #2", "score_set_value #2, #7",
    "bonus_time #100", "score_set_value2 #3, #1", "side_decided r2", "entries_have_extra",
    "fighter_take_owner_target r2", "fighter_draw_marked #0", "pair_by_flags", "motion_flags_op #0, #4, #1",
    "fighter_word_664 r2", "pair_class r2, 9", "fighter_partner r2", "pair_opponents #0", "side_leader 0, r2",
    "is_side_leader r2", "team_pick_lead #0, #0", "team_lead_ready #0", "roster_reserved55 #0, 1, 2",
    "motion_data_word r2", "team_order_index r2, #0", "publish_state r2, #1", "entry_is_lead_class #0",
};

TEST(FighterRosterForms, EveryRowEndsWhereItsLengthSays) {
  fighter_guest::check_row_lengths({70}, kRosterRows);
}

// Every word selector under every operation on fighter 0: each case starts from 0xF0 with
// B = 0x3C and r19 = 0x1234, and leaves r19, r21 and the word.
TEST(FighterRosterCases, StatusWordOperationsBySelector) {
  struct Expect {
    u32 r19, r21, word;
  };
  // Operations 0-7 on a word that exists.
  const Expect on_word[] = {
      {0x3C, 0x3C, 0x3C}, {0xFC, 0xFC, 0xFC}, {0x30, 0x30, 0x30}, {0xC0, 0xC0, 0xC0},
      {kNone, 0x30, 0xF0}, {0xCC, 0xCC, 0xCC}, {0xB4, 0xB4, 0xF0}, {0, 0, 0xF0},
  };
  struct Selector {
    int selector;
    const char* word;  // where the word lies; empty for a selector without one
  };
  const Selector selectors[] = {{0, "[r2+532]"}, {3, "[r2+544]"}, {9, "[r2+568]"}, {13, "[r2+528]"},
                                {14, "[r6+32]"}, {12, ""},        {15, ""}};
  for (const Selector& s : selectors) {
    SCOPED_TRACE("selector " + std::to_string(s.selector));
    const std::string word = *s.word != 0 ? s.word : "[r6+0]";
    std::string body = "  mov [r2+1448], r6\n";
    for (int op = 0; op < 8; ++op) {
      const std::string at = std::to_string(12 * op);
      body += "  mov " + word + ", #0xF0\n  mov r19, #0x1234\n  mov r21, #0x99\n"
              "  fighter_word_op r2, #0x3C, " + std::to_string((op << 16) | s.selector) + "\n"
              "  mov [h44+" + at + "], r19\n  mov [h44+" + std::to_string(12 * op + 4) + "], r21\n"
              "  mov [h44+" + std::to_string(12 * op + 8) + "], " + word + "\n";
    }
    const std::vector<u32> g = globals_of(body, 1, 24);
    for (int op = 0; op < 8; ++op) {
      SCOPED_TRACE("operation " + std::to_string(op));
      Expect e = on_word[op];
      if (*s.word == 0) e = {op == 4 ? kNone : 0, 0, 0xF0};
      EXPECT_EQ(g[3 * op], e.r19);
      EXPECT_EQ(g[3 * op + 1], e.r21);
      EXPECT_EQ(g[3 * op + 2], e.word);
    }
  }
}

// Selectors 10 and 11 are the status slots' flag words, with the test alone; a null fighter
// gives 0 in both results.
TEST(FighterRosterCases, StatusSlotFlagsAndANullFighter) {
  const std::vector<u32> g = globals_of(
      "  chr_status_get_or_add r2, #3, #0xF0, #0x0F\n"
      "  mov r19, #0x1234\n  fighter_word_op r2, #0x3C, 0x4000A\n  mov [h44+0], r19\n  mov [h44+4], r21\n"
      "  fighter_word_op r2, #0x3C, 0x4000B\n  mov [h44+8], r21\n"
      "  fighter_word_op r2, #0x3C, 0x0000A\n  mov [h44+12], r19\n  mov [h44+16], r21\n"
      "  mov r19, #5\n  mov r21, #5\n  fighter_word_op #0, #1, 0x40000\n  mov [h44+20], r19\n  mov [h44+24], r21\n");
  const std::vector<u32> expected = {kNone, 0x30, 0x0C, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 7), expected);
}

// Fighter 0 (team 0) has won one round of two: a match point, lost under the handicap when
// team 0's rule bit is set with the handicap rules and B asks for it.
TEST(FighterRosterCases, MatchPointWithTheHandicap) {
  struct Case {
    const char* name;
    u32 round_flags, b, expected;
  };
  const Case cases[] = {
      {"no handicap", 0, 1, 1},
      {"handicap, team 0's bit", 0x20004 | 0x1000, 1, 0},
      {"handicap rule 0x4 alone", 0x4 | 0x1000, 1, 0},
      {"handicap, B = 0", 0x20004 | 0x1000, 0, 1},
      {"handicap, team 1's bit", 0x20004 | 0x2000, 1, 1},
      {"team bit without the rules", 0x1000, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<u32> g = globals_of(
        "  mov [r2+11312], #1\n  mov [r4+60], #2\n  mov [r4+32], #" + std::to_string(c.round_flags) + "\n"
        "  fighter_match_point r2, #" + std::to_string(c.b) + "\n  mov [h44+0], r19\n  mov [h44+4], r21\n"
        "  fighter_match_point #0, #0\n  mov [h44+8], r19\n");
    EXPECT_EQ(g[0], c.expected);
    EXPECT_EQ(g[1], c.expected);
    EXPECT_EQ(g[2], 0u);
  }
}

// The score bonuses, the time bonus at each setting and limit (the options record's word at
// +6684 set through its address).
TEST(FighterRosterCases, ScoreBonuses) {
  struct Case {
    const char* line;
    int setting;
    u32 expected;
  };
  const Case cases[] = {
      {"bonus_time #28799", 0, 30001},   {"bonus_time #0", 0, 1455600},   {"bonus_time #28800", 0, 0},
      {"bonus_time #0", 1, 2852400},     {"bonus_time #57599", 1, 30001}, {"bonus_time #57600", 1, 0},
      {"bonus_time #0", 2, 3183600},     {"bonus_time #86399", 2, 30000}, {"bonus_time #86400", 2, 0},
      {"bonus_time #0", 3, 0},           {"bonus_difference #7, #0", 0, 50000}, {"bonus_difference #7, #3", 0, 4000},
      {"bonus_pair_a #2, #3", 0, 23000}, {"bonus_pair_b #1, #4", 0, 14000}, {"bonus_per_unit #5", 0, 1500},
      {"bonus_rounds #10", 0, 94000},    {"bonus_rounds #1000", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " at setting " + std::to_string(c.setting));
    const std::vector<u32> g = globals_of(
        address_in_r10(symbols::sym_GameOptions) + "  mov [r10+6684], #" + std::to_string(c.setting) + "\n" +
        address_in_r10(kRoundsToWin) + "  mov [r10+0], #2\n  " + c.line + "\n  mov [h44+0], r19\n  mov [h44+4], r21\n");
    EXPECT_EQ(g[0], c.expected);
    EXPECT_EQ(g[1], c.expected);
  }
}

// The score records by player: set, value words, clears and a win.
TEST(FighterRosterCases, ScoreRecordWords) {
  const std::vector<u32> g = globals_of(
      "  score_set #3, #77\n  score_set_value #3, #88\n  mov [h44+0], r19\n  score_set_value2 #3, #99\n"
      "  wins_add #3\n  wins_add #3\n  mov [h44+4], [r4+348]\n  mov [h44+8], [r4+352]\n  mov [h44+12], [r4+356]\n"
      "  mov [h44+16], [r4+360]\n  score_clear #3\n  wins_clear #3\n  mov [h44+20], [r4+348]\n  mov [h44+24], [r4+352]\n");
  const std::vector<u32> expected = {0, 77, 2, 88, 99, 0, 0};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 7), expected);
}

// Partner pairing with fighter 1 as player 2 of team 0: the first rule makes the pair and
// places player 2 beside player 0 (its model's root follows, as the sync shows); the second
// only marks it; in a four-player battle no partner is set.
TEST(FighterRosterCases, PartnerPairingByTheSideBits) {
  const std::string setup = "  mov [r3+4], #2\n  mov [r3+12], #0\n  mov [r2+1280], #1.5\n  mov [r2+1288], #2.0\n";
  const std::string probe =
      "  isub [h44+0], [r2+11368], r3\n  mov [h44+4], [r3+11368]\n  mov [h44+8], [r3+528]\n  mov [h44+12], [r3+1524]\n"
      "  mov [h44+16], [r3+552]\n  fighter_sync_model r3\n  mov [h44+20], [r3+1280]\n  mov [h44+24], [r3+1284]\n"
      "  mov [h44+28], [r3+1288]\n  isub [h44+32], r2, [h44+4]\n  mov [h44+36], [r2+11372]\n";
  const std::vector<u32> first = globals_of(setup + "  mov [r4+4], #0x4\n  pair_by_flags\n" + probe);
  EXPECT_EQ(first[0], 0u) << "player 0's partner is player 2";
  EXPECT_EQ(first[32 / 4], 0u) << "player 2's partner is player 0";
  EXPECT_EQ(first[2] & 0x80400u, 0x80400u);
  EXPECT_EQ(first[3], 20u);
  EXPECT_EQ(first[4] & 0x400u, 0x400u);
  EXPECT_EQ(first[5], float_bits(1.5f - 0.64f));
  EXPECT_EQ(first[6], float_bits(0.0f));
  EXPECT_EQ(first[7], float_bits(2.0f - 1.0f));
  EXPECT_EQ(first[9], 0u) << "player 0's target cleared, and player 1 is not there to take its place";

  const std::vector<u32> second = globals_of(setup + "  mov [r4+4], #0x1\n  pair_by_flags\n" + probe);
  EXPECT_EQ(second[8], 0u) << "the partners are paired by the second rule too";
  EXPECT_EQ(second[3], 388u);
  EXPECT_EQ(second[4] & 0x400u, 0u) << "not placed";
  EXPECT_EQ(second[7], float_bits(4.0f)) << "fighter 1 stays where its model is";

  const std::vector<u32> four = globals_of(setup + "  mov [r4+0], #0x80000000\n  mov [r4+4], #0x4\n  pair_by_flags\n" + probe);
  EXPECT_NE(four[0], 0u) << "no partner in a four-player battle";
  EXPECT_EQ(four[1], 0u);
}

// Opponent pairing: the sides face each other; in mode 1 the targets (and the computer
// state's word +16) are cleared first, so a fighter with no opponent on the other side is
// left without one; the side bits pair partners; four players take the nearest foe.
TEST(FighterRosterCases, OpponentPairing) {
  const std::vector<u32> sides = globals_of(
      "  mov [r2+11372], #0\n  mov [r3+11372], #0\n  pair_opponents #0\n"
      "  isub [h44+0], [r2+11372], r3\n  isub [h44+4], [r3+11372], r2\n");
  EXPECT_EQ(sides[0], 0u);
  EXPECT_EQ(sides[1], 0u);

  const std::string as_partner = "  mov [r3+4], #2\n  mov [r3+12], #0\n  mov [r2+11116], r6\n  mov [r6+16], #55\n";
  const std::string probe = "  mov [h44+0], [r2+11372]\n  mov [h44+4], [r6+16]\n  isub [h44+8], [r2+11368], r3\n"
                            "  isub [h44+12], [r3+11368], r2\n";
  const std::vector<u32> kept = globals_of(as_partner + "  pair_opponents #0\n" + probe);
  EXPECT_NE(kept[0], 0u) << "mode 0 keeps player 0's target";
  EXPECT_EQ(kept[1], 55u);
  const std::vector<u32> cleared = globals_of(as_partner + "  mov [r4+4], #0x4\n  pair_opponents #1\n" + probe);
  EXPECT_EQ(cleared[0], 0u);
  EXPECT_EQ(cleared[1], 0u);
  EXPECT_EQ(cleared[2], 0u) << "bit 0x4 pairs players 0 and 2";
  EXPECT_EQ(cleared[3], 0u);

  const std::vector<u32> four = globals_of(
      "  mov [r4+0], #0x80000000\n  mov [r2+11372], #0\n  mov [r3+11372], #0\n  pair_opponents #1\n"
      "  isub [h44+0], [r2+11372], r3\n  isub [h44+4], [r3+11372], r2\n");
  EXPECT_EQ(four[0], 0u);
  EXPECT_EQ(four[1], 0u);
}

// The lead choice of mode 0 (players 0 and 1, or every team's first) and mode 1 (the first
// marked member of the team the rule bits name, the last bit winning).
TEST(FighterRosterCases, LeadChoice) {
  // Fighter 1 as player 3: B = 0 marks player 0 alone, B = 1 both team firsts.
  const std::string probe = "  mov [h44+0], r19\n  mov [h44+4], r21\n  iand [h44+8], [r2+544], #1\n  iand [h44+12], [r3+544], #1\n";
  const std::vector<u32> players = globals_of("  mov [r3+4], #3\n  mov [r3+544], #1\n  team_pick_lead #0, #0\n" + probe);
  EXPECT_EQ(players, (std::vector<u32>{0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const std::vector<u32> teams = globals_of("  mov [r3+4], #3\n  team_pick_lead #0, #1\n" + probe);
  EXPECT_EQ(std::vector<u32>(teams.begin(), teams.begin() + 4), (std::vector<u32>{0, 1, 1, 1}));

  struct Case {
    const char* name;
    u32 round_flags, mark_1, r19, r21;
  };
  const Case cases[] = {
      {"no rule bit", 0, 1, 0, 0},
      {"team 1 marked", 0x2000, 1, 1, 1},
      {"team 1 unmarked", 0x2000, 0, 0, 1},
      {"the last bit wins: team 2, empty", 0x2000 | 0x4000, 1, 0, 1},
      {"all teams name team 0", 0x2000 | 0x10000, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<u32> g = globals_of("  mov [r4+32], #" + std::to_string(c.round_flags) + "\n  mov [r3+544], #" +
                                          std::to_string(c.mark_1) + "\n  team_pick_lead #1, #0\n" + probe);
    EXPECT_EQ(g[0], c.r19);
    EXPECT_EQ(g[1], c.r21);
  }
}

// The lead check on team 0 (fighter 0, with a further idle member where asked) across the
// battle kinds, the modes that skip retired members and the rule bits.
TEST(FighterRosterCases, LeadCheck) {
  struct Case {
    const char* name;
    const char* setup;
    u32 extra_members, r21, mark_0;
  };
  const Case cases[] = {
      {"idle member marked", "", 0, 1, 1},
      {"busy member", "  mov [r2+1512], #5\n", 0, 0, 0},
      {"busy and retired in mode 2/1: none counted, the first marked",
       "  mov [r2+1512], #5\n  mov [r2+528], #0x80004\n  mov [r4+12], #2\n  mov [r4+16], #1\n", 0, 1, 1},
      {"busy and retired elsewhere: counted, not busy, not marked", "  mov [r2+1512], #5\n  mov [r2+528], #0x80004\n", 0, 0, 0},
      {"out of the count: the first marked", "  mov [r2+1512], #5\n  mov [r2+528], #0x1004\n", 0, 1, 1},
      {"a busy lead anywhere", "  mov [r3+532], #0x8\n", 0, 0, 0},
      {"the clash word set", "  mov [r11+0], #7\n", 0, 0, 0},
      {"no leading team", "  mov [r4+32], #0\n", 0, 0, 0},
      {"all teams: the retired are not marked", "  mov [r4+32], #0x10000\n  mov [r2+528], #0x80004\n", 0, 1, 0},
      {"two idle members: two marked", "", 1, 0, 1},
      {"an idle and a busy member", "  mov [r2+1512], #5\n", 1, 0, 0},
      {"four players, busy first", "  mov [r4+0], #0x80000000\n  mov [r2+1512], #5\n", 1, 0, 0},
      {"four players, idle first", "  mov [r4+0], #0x80000000\n", 1, 1, 1},
      {"four players, all teams marks the first",
       "  mov [r4+0], #0x80000000\n  mov [r4+32], #0x10000\n  mov [r2+1512], #5\n", 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Member> members(c.extra_members, Member{0, 9});
    const ScriptRun r = guest().run(program("  mov r11, #" + std::to_string(kEventKind) + "\n  mov [r4+32], #0x1000\n  mov [r2+544], #0\n" + std::string(c.setup) +
                                            "  team_lead_ready #0\n  mov [h44+0], r21\n  iand [h44+4], [r2+544], #1\n"),
                                    1, members);
    ASSERT_TRUE(r.ended) << r.stop_line;
    EXPECT_EQ(r.globals[0], c.r21);
    EXPECT_EQ(r.globals[1], c.mark_0);
  }
}

// The team order of a three-member and a two-member team with characters 77 and 79 in each
// position: the members are linked into team 2 before the program; the index of member k
// is read.
TEST(FighterRosterCases, TeamOrderWithTheLastCharacters) {
  struct Case {
    std::vector<int> characters;
    std::vector<u32> indexes;
  };
  const Case cases[] = {
      {{5, 6, 7}, {3, 4, 5}},    {{77, 79, 7}, {4, 5, 3}},  {{7, 79, 77}, {3, 5, 4}},
      {{79, 6, 7}, {5, 3, 4}},   {{6, 79, 7}, {3, 5, 4}},   {{6, 7, 79}, {3, 4, 5}},
      {{77, 6, 7}, {5, 3, 4}},   {{6, 77, 7}, {3, 5, 4}},   {{6, 7, 77}, {3, 4, 5}},
      {{5, 6}, {1, 2}},          {{79, 77}, {2, 1}},        {{79, 6}, {2, 1}},
      {{6, 77}, {1, 2}},         {{8}, {0}},
  };
  for (const Case& c : cases) {
    std::vector<Member> members;
    std::string body;
    for (size_t k = 0; k < c.characters.size(); ++k) {
      members.push_back({2, static_cast<u32>(c.characters[k])});
      body += "  team_order_index [r8+" + std::to_string(4 * k) + "], #0\n  mov [h44+" + std::to_string(8 * k) +
              "], r19\n  mov [h44+" + std::to_string(8 * k + 4) + "], r21\n";
    }
    std::string trace;
    for (int ch : c.characters) trace += std::to_string(ch) + " ";
    SCOPED_TRACE(trace);
    const ScriptRun r = guest().run(program(body), 1, members);
    ASSERT_TRUE(r.ended) << r.stop_line;
    for (size_t k = 0; k < c.indexes.size(); ++k) {
      EXPECT_EQ(r.globals[2 * k], c.indexes[k]) << "member " << k;
      EXPECT_EQ(r.globals[2 * k + 1], 1u);
    }
  }
  // A partner or extra member is not counted (and gets nothing); four members give nothing.
  const ScriptRun extra = guest().run(program("  mov r10, [r8+4]\n  mov [r10+528], #0x20\n"
                                              "  team_order_index r10, #0\n  mov [h44+0], r19\n  mov [h44+4], r21\n"
                                              "  team_order_index [r8+8], #0\n  mov [h44+8], r19\n"),
                                      1, std::vector<Member>{{2, 5}, {2, 6}, {2, 7}});
  ASSERT_TRUE(extra.ended) << extra.stop_line;
  EXPECT_EQ(extra.globals[0], 0u);
  EXPECT_EQ(extra.globals[1], 0u);
  EXPECT_EQ(extra.globals[2], 2u) << "two counted, the third member second: 1 + its position";
  const ScriptRun four = guest().run(program("  team_order_index [r8+0], #0\n  mov [h44+0], r21\n"), 1,
                                     std::vector<Member>{{2, 5}, {2, 6}, {2, 7}, {2, 8}});
  ASSERT_TRUE(four.ended) << four.stop_line;
  EXPECT_EQ(four.globals[0], 0u);
}

// The state value goes out only in a four-player battle of game mode 7, and only on a change.
TEST(FighterRosterCases, StatePublicationOnlyOnAChange) {
  struct Case {
    const char* name;
    u32 flags, mode, before;
    u32 after;
  };
  const Case cases[] = {
      {"four players, mode 7, a change", 0x80000000u, 7, 0, 5},
      {"two sides", 0, 7, 0, 0},
      {"another mode", 0x80000000u, 4, 0, 0},
      {"no change", 0x80000000u, 7, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<u32> g = globals_of("  mov [r4+0], #" + std::to_string(c.flags) + "\n  mov [r4+12], #" +
                                          std::to_string(c.mode) + "\n  mov [r2+11408], #" + std::to_string(c.before) +
                                          "\n  publish_state r2, #5\n  publish_state #0, #6\n  mov [h44+0], [r2+11408]\n");
    EXPECT_EQ(g[0], c.after);
  }
}

// Lookups, owners and the small queries.
TEST(FighterRosterCases, LookupsAndQueries) {
  const std::vector<u32> g = globals_of(
      "  fighter_by_slot #1\n  isub [h44+0], r19, r3\n"
      "  fighter_by_player #0\n  isub [h44+4], r19, r2\n"
      "  team_first #1\n  isub [h44+8], r19, r3\n"
      "  fighter_owner r2\n  mov [h44+12], r19\n  mov [h44+16], r21\n"
      "  mov [r3+11356], r2\n  fighter_owner r3\n  mov [h44+24], r21\n  isub [h44+20], r19, r2\n"
      "  mov [r2+11372], r6\n  fighter_take_owner_target r3\n  isub [h44+28], [r3+11372], r6\n"
      "  mov [r2+664], #4321\n  fighter_word_664 r2\n  mov [h44+32], r19\n  fighter_word_664 #0\n  mov [h44+36], r19\n"
      + address_in_r10(kTaskMessage) + "  mov [r10+0], #0x20000\n  fighter_marked r3\n  mov [h44+40], r21\n"
      "  fighter_marked r2\n  mov [h44+44], r21\n"
      "  mov [r2+92], r6\n  mov [r6+0], #0xF0\n  motion_flags_op r2, #3, #0x3C\n  motion_flags_op r2, #4, #0xFF\n"
      "  mov [h44+48], r19\n  mov [r6+4], r4\n  mov [r4+164], #321\n  motion_data_word r2\n  mov [h44+52], r19\n"
      "  mov [r4+260], #8\n  pairing_word #0\n  mov [h44+56], r19\n  pairing_word #1\n  mov [h44+60], r19\n");
  const std::vector<u32> expected = {0, 0, 0, 0, 0, 0, 1, 0, 4321, 0, 1, 0, 0xCC, 321, 8, 0};
  EXPECT_EQ(g, expected);
}

// Side decisions in the score mode and the side leader by the selector.
TEST(FighterRosterCases, SideDecidedAndSideLeader) {
  const std::vector<u32> g = globals_of(
      "  mov [r4+12], #4\n  mov [r4+132], #2\n  mov [r4+196], #0\n  side_decided r2\n  mov [h44+0], r19\n"
      "  mov [r4+196], #1\n  side_decided r2\n  mov [h44+4], r19\n"
      "  mov [r4+196], #0\n  mov [r4+12], #3\n  side_decided r2\n  mov [h44+8], r19\n"
      + address_in_r10(symbols::sym_ChrSideLeaders) + "  mov [r10+4], #1\n"
      "  side_leader 0, r2\n  isub [h44+12], r19, r2\n  side_leader 1, r2\n  isub [h44+16], r19, r3\n");
  const std::vector<u32> expected = {1, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 5), expected);
}

TEST(FighterRosterFaults, StopWithTheirReasons) {
  fighter_guest::check_faults({
      {"score_clear #4", "outside the four"},
      {"wins_clear #-1", "outside the four"},
      {"score_set #4, #1", "outside the four"},
      {"score_set_value #-1, #1", "outside the four"},
      {"score_set_value2 #9, #1", "outside the four"},
      {"mov [r2+11372], #0\n  side_leader 1, r2", "without a target"},
      {"is_side_leader #0", "null object"},
      {"team_pick_lead #2, #0", "mode other than 0 and 1"},
  }, 70);
}

}  // namespace
