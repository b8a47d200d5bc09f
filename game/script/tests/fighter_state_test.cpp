// Group 73 recompiled on the two test fighters: every row ends where its length says, the
// vitals, floors, gauge, status slots, queries and script floats hold what the rows leave, and
// the rows that would run for ever or index past the fighter's four script floats stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighter_guest.h"

namespace {

using fighter_guest::as_float;
using fighter_guest::float_bits;
using fighter_guest::globals_of;
using fighter_guest::guest;
using fighter_guest::program;
using fighter_guest::ScriptRun;
using kelprun::u32;

const char* const kStateRows[] = {
    "chr_reset_for_round r2, #0", "chr_reset_params r2, #0", "chr_script_damage r2, #0, #10, #1, #1.0, 0",
    "chr_reserved3 r2", "chr_set_package_data r2, 16", "chr_set_param_table r2, r5", "chr_set_param_word r2, #7, 1",
    "chr_select_params r2, #1", "chr_set_life r2, #10", "chr_set_max_life r2, #900", "chr_scale_max_life r2, #0.5",
    "chr_set_damage_floor r2, #3", "chr_set_damage_floor_ratio r2, #0.5", "chr_add_pending_damage r2, #4",
    "chr_set_gauge r2, #50.0", "chr_set_gauge_max r2, #300.0", "chr_add_gauge r2, #10.0", "chr_is_defeated r2",
    "chr_query #2, r2, 1", "chr_special_begin r2, 1", "chr_special_end r2", "chr_special_check_end r2",
    "chr_special_clear r2", "chr_status_reset r2, #0", "chr_status_find r2, #3", "chr_status_get_or_add r2, #3, #0, #0",
    "chr_status_clear #0", "chr_any_has_status #3", "chr_add_hit_weight r2, #2", "chr_side_leader #0",
    "chr_adjust_param #1, r2, #0.5, 1", "chr_set_script_float r2, #1.5, 2, 0", "chr_take_partner_gauge r2, #0",
    "chr_penalty_level r2", "chr_set_penalty_level r2, #3", "chr_add_penalty_level r2, #2", "chr_script_float r2, 3",
    "chr_timed_state_test r2, #1, 0", "chr_clear_pair_word r2", "chr_count_marked", "chr_char_has_flag #1, #1",
};

TEST(FighterStateForms, EveryRowEndsWhereItsLengthSays) {
  fighter_guest::check_row_lengths({73}, kStateRows, {29, 30});
}

// A floor of -1 takes the current damage; a ratio of 0.25 on 1000 floors at 750; neither set
// of life goes below the floor afterwards.
TEST(FighterStateCases, DamageFloorsHoldTheDamageUp) {
  const std::vector<u32> g = globals_of(
      "  mov [r2+628], #1000\n  mov [r2+636], #120\n"
      "  chr_set_damage_floor r2, #-1\n"
      "  mov [h44+0], [r2+632]\n"
      "  chr_set_life r2, #1000\n"
      "  mov [h44+4], [r2+636]\n"
      "  mov [r3+628], #1000\n  mov [r3+636], #100\n"
      "  chr_set_damage_floor_ratio r3, #0.25\n"
      "  mov [h44+8], [r3+632]\n  mov [h44+12], [r3+636]\n"
      "  mov [r3+636], #900\n  chr_set_damage_floor_ratio r3, #0.25\n"
      "  mov [h44+16], [r3+636]\n"
      "  chr_set_damage_floor r3, #40\n  mov [h44+20], [r3+632]\n  mov [h44+24], [r3+636]\n");
  const std::vector<u32> expected = {120, 120, 750, 750, 900, 40, 900};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 7), expected);
}

TEST(FighterStateCases, GaugeWordsAreHundredths) {
  const std::vector<u32> g = globals_of(
      "  chr_set_gauge r2, #150.0\n  mov [h44+0], [r2+656]\n"
      "  chr_set_gauge_max r2, #200.0\n  mov [h44+4], [r2+652]\n"
      "  chr_query #6, r2, 1\n  mov [h44+8], r19\n");
  EXPECT_EQ(g[0], float_bits(1.5f));
  EXPECT_EQ(g[1], float_bits(2.0f));
  EXPECT_EQ(g[2], 150u);
}

// Query A 0-11 of a fighter by address (flag 1) and by slot (flag 0), and of an empty slot.
TEST(FighterStateCases, QueryAnswersEachSelector) {
  std::string body =
      "  mov [r2+628], #1000\n  mov [r2+636], #1300\n  mov [r2+644], #33\n  mov [r2+648], #0x3F800000\n"
      "  mov [r2+11112], #77\n  mov [r3+11176], #4\n  mov [r2+11352], r3\n  chr_select_params r2, #1\n";
  for (int what = 0; what < 12; ++what) {
    body += "  chr_query #" + std::to_string(what) + ", r2, 1\n  mov [h44+" + std::to_string(4 * what) + "], r19\n";
  }
  body += "  chr_query #1, #1, 0\n  mov [h44+48], r19\n"   // slot 1: fighter 1's character
          "  chr_query #0, #7, 0\n  mov [h44+52], r19\n"   // an empty slot: 0 for A = 0
          "  chr_query #4, #7, 0\n  mov [h44+56], r19\n"   // and -1 for any other
          "  chr_query #1, #0, 1\n  mov [h44+60], r21\n";
  const std::vector<u32> g = globals_of(body);
  const u32 none = 0xFFFFFFFFu;
  const std::vector<u32> expected = {
      none, 1, 0, float_bits(0.0f), 1000, 33, 0, 77,  // damage above the maximum: no life left, ratio 0
      4, none, 0x3F800000, 1,                   // the first team member's defeats; 9 none; +648; set 1
      2, 0, none, none,
  };
  EXPECT_EQ(g, expected);
}

// Status slots: found, added once, cleared; the object walk stops at the first empty slot.
TEST(FighterStateCases, StatusSlotsAndTheSlotWalk) {
  const std::vector<u32> g = globals_of(
      "  chr_status_find r2, #9\n  mov [h44+0], r19\n"
      "  chr_status_get_or_add r2, #9, #0, #0\n  mov r10, r19\n"
      "  chr_status_get_or_add r2, #9, #0, #0\n  isub [h44+4], r19, r10\n"
      "  mov [h44+8], [r10+4]\n"
      "  chr_any_has_status #9\n  mov [h44+12], r19\n"
      "  chr_status_get_or_add r3, #8, #0, #0\n"
      "  chr_any_has_status #8\n  mov [h44+16], r19\n"
      "  chr_status_clear r10\n  mov [h44+20], [r10+4]\n"
      "  chr_any_has_status #9\n  mov [h44+24], r19\n");
  const std::vector<u32> expected = {0, 0, 9, 1, 1, 0xFFFFFFFFu, 0};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 7), expected);
}

// Fighter 1 moved from slot 1 to slot 5 (r7 the slot table, 8 bytes a slot) is past the empty
// slot 1; the marked count sees every slot and leaves helpers out.
TEST(FighterStateCases, AFighterPastAnEmptySlotIsNotSeen) {
  const std::vector<u32> g = globals_of(
      "  chr_status_get_or_add r3, #8, #0, #0\n"
      "  chr_any_has_status #8\n  mov [h44+0], r19\n"
      "  mov [r7+8], #0\n  mov [r7+12], #0\n  mov [r7+40], #1\n  mov [r7+44], r3\n"
      "  chr_any_has_status #8\n  mov [h44+4], r19\n"
      "  mov [r3+532], #0x1000000\n  mov [r2+532], #0x1000000\n"
      "  chr_count_marked\n  mov [h44+8], r19\n"
      "  mov [r3+528], #0x8\n  chr_count_marked\n  mov [h44+12], r19\n"
      "  mov [r3+528], #0x4\n  mov [r3+16], #0\n  chr_count_marked\n  mov [h44+16], r19\n");
  const std::vector<u32> expected = {1, 0, 2, 1, 1};  // seen in slot 1, not in 5; both, no helper, no character
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 5), expected);
}

// Script floats: set and add by index, read back; the parameter record adjusted through its
// operations; a null fighter leaves everything.
TEST(FighterStateCases, ScriptFloatsAndParameterAdjustments) {
  const std::vector<u32> g = globals_of(
      "  chr_set_script_float r2, #1.5, 0, 0\n"
      "  chr_set_script_float r2, #2.0, 0, 1\n"
      "  chr_set_script_float r2, #4.0, 3, 0\n"
      "  chr_set_script_float r2, #9.0, 3, 7\n"
      "  chr_script_float r2, 0\n  mov [h44+0], r19\n"
      "  chr_script_float r2, 3\n  mov [h44+4], r21\n"
      "  mov r19, #5\n  chr_script_float #0, 9\n  mov [h44+8], r19\n"
      "  chr_adjust_param #0, r2, #2.0, 1\n"
      "  chr_adjust_param #1, r2, #0.5, 1\n"
      "  chr_adjust_param #2, #0, #0.25, 0\n"
      "  chr_adjust_param #3, r2, #3.0, 1\n"
      "  chr_adjust_param #4, r2, #3.0, 1\n"
      "  mov r10, [r2+616]\n"
      "  mov [h44+12], [r10+8]\n  mov [h44+16], [r10+20]\n  mov [h44+20], [r10+16]\n  mov [h44+24], [r10+4]\n");
  const std::vector<u32> expected = {float_bits(3.5f), float_bits(4.0f), 5, float_bits(2.5f), float_bits(1.25f), float_bits(4.0f), float_bits(1.0f)};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 7), expected);
}

// The tag word of a pair, the penalty level's range and scripted damage with its holder.
TEST(FighterStateCases, PairWordPenaltyAndScriptedDamage) {
  const std::vector<u32> g = globals_of(
      "  mov [r2+692], #3\n  mov [r3+692], #2\n  chr_clear_pair_word r2\n  mov [h44+0], [r2+692]\n"
      "  mov [r2+11368], r3\n  chr_clear_pair_word r2\n  mov [h44+4], [r2+692]\n  mov [h44+8], [r3+692]\n"
      "  chr_set_penalty_level r2, #40\n  chr_penalty_level r2\n  mov [h44+12], r19\n"
      "  chr_add_penalty_level r2, #-35\n  chr_penalty_level r2\n  mov [h44+16], r19\n"
      "  mov [r3+11388], r2\n  chr_script_damage r3, #3, #120, #2, #1.0, 0\n"
      "  mov [h44+20], [r3+644]\n  mov [h44+24], [r3+11152]\n  mov [h44+28], [r3+540]\n");
  const std::vector<u32> expected = {3, 0xFFFFFFFFu, 0xFFFFFFFFu, 30, 0, 120, 0, 0x400};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 8), expected);
}

// Rows that would run the same instruction for ever, and script floats past the four.
TEST(FighterStateFaults, StopTheGame) {
  fighter_guest::check_faults({
      {"chr_reserved29", "never ends"},
      {"chr_reserved30", "never ends"},
      {"chr_set_script_float r2, #1.0, 4, 0", "script float outside"},
      {"chr_set_script_float r2, #1.0, -1, 1", "script float outside"},
      {"chr_script_float r2, 4", "script float outside"},
      {"chr_set_damage_floor #0, #3", "null object"},
      {"chr_set_gauge #0, #1.0", "null object"},
  }, 73);
}

}  // namespace
