// Group 71 recompiled on the two test fighters: every row ends where its length says, the
// waits hold for the frames they should (run for one frame more each time), the count-downs,
// the level counter, the motion speed, the tables, the scales and the motion ids give the
// values they should, and the counters and layers outside their tables stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighter_guest.h"

namespace {

using fighter_guest::as_float;
using fighter_guest::float_bits;
using fighter_guest::globals_of;
using fighter_guest::guest;
using fighter_guest::kMarker;
using fighter_guest::program;
using fighter_guest::ScriptRun;
using kelprun::u32;


// The first frame count after which the marker behind the setup and the wait has run; 0
// when it has not after `most` frames.
u32 frames_until_past(const std::string& setup, const std::string& wait, u32 most = 8) {
  for (u32 frames = 1; frames <= most; ++frames) {
    const std::vector<u32> g = globals_of(setup + "  " + wait + "\n  mov [h44+0], #" + std::to_string(kMarker) + "\n", frames);
    if (!g.empty() && g[0] == kMarker) return frames;
  }
  return 0;
}

const char* const kActionRows[] = {
    "chr_commit_action r2", "chr_frames_left r2, #5, 2", "chr_wait_frames r2, #0, 2", "chr_wait_phase r2, 0",
    "chr_wait_phase_until r2, 4, 0", "chr_target_volumes_idle r2", "chr_set_wait_a r2, #0", "chr_wait_a r2",
    "chr_set_wait_b r2, #0", "chr_wait_b r2", "chr_set_motion_speed r2, #100, 0", "chr_set_motion_ratio r2, #1, 0",
    "chr_reset_motion_speed r2", "chr_char_table_value r2\n  .word 5, 6, 7, -1", "chr_stick_moved r2, 0",
    "chr_count_down r2, 0x10000", "chr_count_down_mash r2, 0x10000", "chr_team_stopped_count #-1", "chr_any_hit_stop",
    "chr_clear_hit_stop #0", "chr_hold_others r2, #3", "chr_bind_action_table r2, 0", "chr_bind_commands r2, 0",
    "chr_shake_by_damage r2", "chr_layer_flags_op r2, #1, #4, 1", "chr_add_combo r2, #1, #10", "chr_level_step r2, #1",
    "chr_wait_level_step r2, #1", "chr_wait_level_step_2 r2, #1", "chr_voice_random r2, #1, #0\n  .word 3, 4, -10000",
    "chr_button_held r2, #1, #2", "chr_scale_movement r2, 0, 0, 64", "chr_in_boost r2", "chr_pose_motion_id r2, #0",
    "chr_side_flag r2", "chr_motion_length r10, r2", "chr_set_wait_a_half r2, #0", "chr_crowd_countdown",
    "chr_clear_stops #-1", "chr_start_hit_stop r2, #-1, #3, #2", "chr_pad_request r2, 1, 40, 200",
    "chr_layers_reset r2", "chr_layer_on r2, #0", "chr_layer_off r2, #0", "chr_layer_set_slot r2, #0, #1, #2",
    "chr_layer_set_a r2, 0, 0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7, 8", "chr_layer_set_b r2, 0, 0, 1.0, 2.0, 3.0, 7, 8",
    "chr_set_fighter_value r2, #0, #5", "chr_reset_helper r2", "chr_reset_helper_2 r2", "chr_request_boost r2",
    "chr_tag_switch_state r2", "chr_tag_pair_id r2", "chr_partner_mark r2", "chr_enter_boost r2, 1.5",
    "chr_leave_boost r2", "chr_partner_note r2, #3, 0", "chr_side_pair_flag r2", "chr_tag_take_over r2, #0",
    "chr_share_time_base r2", "chr_pad_feedback r2, 60, 1, 60, 128", "chr_voice_kind r2, #1", "chr_voice_time r2",
    "chr_timed_state r2, #-4, 0x8, 0, 30", "chr_clash_face r2",
};

// Fighter 0 without an opponent: the program base stays its own.
TEST(FighterActionForms, EveryRowEndsWhereItsLengthSays) {
  fighter_guest::check_row_lengths({71}, kActionRows, {}, "  mov [r2+11372], #0\n");
}

// Each wait, frame by frame: the frame on which the row behind it first runs.
TEST(FighterActionCases, WaitsHoldForTheirFrames) {
  struct Wait {
    const char* name;
    const char* setup;
    const char* wait;
    u32 frames;
  };
  const Wait waits[] = {
      {"wait_a 255: under a frame, on at once", "  mov [r2+11004], #255\n", "chr_wait_a r2", 1},
      {"wait_a 256: one frame", "  chr_set_wait_a r2, #1\n", "chr_wait_a r2", 2},
      {"wait_a 3 frames", "  chr_set_wait_a r2, #3\n", "chr_wait_a r2", 4},
      {"wait_a half: 4 x 128", "  chr_set_wait_a_half r2, #0x1000004\n", "chr_wait_a r2", 3},
      {"wait_b 2 frames", "  chr_set_wait_b r2, #2\n", "chr_wait_b r2", 3},
      {"wait_b holds in hit-stop", "  chr_set_wait_b r2, #1\n  mov [r2+10948], #1\n", "chr_wait_b r2", 0},
      {"count_down of 3 yields three times", "  mov [r2+11200], #3\n", "chr_count_down r2, 0", 4},
      {"count_down without waiting", "  mov [r2+11200], #3\n", "chr_count_down r2, 0x10000", 1},
      {"count_down of counter 2 out of the count", "  mov [r2+11216], #0\n  mov [r2+528], #0x1005\n",
       "chr_count_down r2, 2", 0},
      {"mashing takes two more a frame", "  mov [r2+11208], #6\n  mov [r2+7036], #0x11\n", "chr_count_down_mash r2, 1", 3},
      {"wait_frames on the action frame count", "  mov [r2+1652], #2\n", "chr_wait_frames r2, #3, 2", 0},
      {"wait_frames reached", "  mov [r2+1652], #3\n", "chr_wait_frames r2, #3, 2", 1},
      {"wait_frames compares unsigned", "  mov [r2+1652], #-1\n", "chr_wait_frames r2, #3, 2", 1},
      {"wait_frames near the motion's end: no motion", "", "chr_wait_frames r2, #3, 4", 1},
      {"wait_phase 0 while in the action", "  mov [r2+540], #0x4\n", "chr_wait_phase r2, 0", 0},
      {"wait_phase 1 while in it but not held", "  mov [r2+540], #0xC\n", "chr_wait_phase r2, 1", 1},
      {"wait_phase 2 while the attack is pending", "  mov [r2+3268], #0x1\n", "chr_wait_phase r2, 2", 0},
      {"wait_phase 2 once it is active", "  mov [r2+3268], #0x5\n", "chr_wait_phase r2, 2", 1},
      {"wait_phase 3 kept by +540 0x40", "  mov [r2+3268], #0x1\n  mov [r2+540], #0x40\n", "chr_wait_phase r2, 3", 1},
      {"wait_phase 4 out of the action", "", "chr_wait_phase_until r2, 4, 5", 1},
      {"wait_phase of another selector", "  mov [r2+540], #0x4\n", "chr_wait_phase r2, 9", 1},
  };
  for (const Wait& w : waits) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(frames_until_past(w.setup, w.wait), w.frames);
  }
}

// The count-down's result and the motion layer's flags by word operation.
TEST(FighterActionCases, CountDownResultsAndLayerWords) {
  std::vector<u32> g = globals_of("  mov [r2+11200], #3\n  chr_count_down r2, 0x10000\n  mov [h44+0], r19\n"
                                  "  mov [r2+11200], #0\n  chr_count_down r2, 0x10000\n  mov [h44+4], r19\n  mov [h44+8], [r2+11200]\n");
  EXPECT_EQ(g[0], 0u);
  EXPECT_EQ(g[1], 1u);
  EXPECT_EQ(g[2], 0u);
  const u32 layer = 1668 + 200 * 7;
  const std::string l = std::to_string(layer);
  g = globals_of("  mov [r2+" + l + "], #0x30\n"
                 "  chr_layer_flags_op r2, #7, #0x5, 1\n  mov [h44+0], r19\n"
                 "  mov r19, #9\n  chr_layer_flags_op r2, #7, #0x10, 4\n  mov [h44+4], r21\n  mov [h44+8], r19\n"
                 "  chr_layer_flags_op r2, #7, #0x1, 3\n  mov [h44+12], [r2+" + l + "]\n"
                 "  chr_layer_flags_op r2, #7, #0x4, 6\n  mov [h44+16], r19\n  mov [h44+20], [r2+" + l + "]\n");
  const std::vector<u32> expected = {0x35, 0x10, 9, 0x34, 0x30, 0x34};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 6), expected);
}

// The level rises every frames-per-level frames while a button of B is held, up to the
// maximum; the waiting forms hold until it steps (the second one past each step).
TEST(FighterActionCases, LevelCounter) {
  const std::string setup = "  mov [r2+11192], #2\n  mov [r2+11196], #2\n  mov [r2+7032], #0x1\n";
  std::vector<u32> g = globals_of(setup +
                                  "  chr_level_step r2, #1\n  chr_level_step r2, #1\n  mov [h44+0], [r2+11184]\n"
                                  "  mov [h44+4], r21\n  chr_level_step r2, #2\n  mov [h44+8], r21\n"
                                  "  chr_level_step r2, #1\n  chr_level_step r2, #1\n  chr_level_step r2, #1\n"
                                  "  chr_level_step r2, #1\n  mov [h44+12], [r2+11184]\n");
  EXPECT_EQ(g[0], 1u);
  EXPECT_EQ(g[1], 1u);
  EXPECT_EQ(g[2], 0u) << "no button of B held";
  EXPECT_EQ(g[3], 2u) << "at most the maximum";
  EXPECT_EQ(frames_until_past(setup, "chr_wait_level_step r2, #1"), 2u);
  // The second form holds on after each step too: it steps on once the maximum is reached.
  EXPECT_EQ(frames_until_past(setup, "chr_wait_level_step_2 r2, #1"), 5u);
  EXPECT_EQ(frames_until_past(setup + "  mov [r2+11184], #2\n", "chr_wait_level_step r2, #1"), 1u) << "at the maximum";
}

// r6 as the motion player: its time step set from the percentage or the counter ratio.
TEST(FighterActionCases, MotionSpeedAndRatio) {
  const std::string player = "  mov [r2+92], r6\n";
  std::vector<u32> g = globals_of(player + "  chr_set_motion_speed r2, #50, 0\n  mov [h44+0], [r6+12]\n"
                                           "  chr_set_motion_speed r2, #25.0, 1\n  mov [h44+4], [r6+12]\n"
                                           "  mov [r2+11208], #4\n  chr_set_motion_ratio r2, #2, 1\n  mov [h44+8], [r6+12]\n"
                                           "  chr_set_motion_ratio r2, #2, 2\n  mov [h44+12], [r6+12]\n");
  EXPECT_NEAR(as_float(g[0]), 1.0f / 120.0f, 1e-7f);
  EXPECT_NEAR(as_float(g[1]), 1.0f / 240.0f, 1e-7f);
  EXPECT_NEAR(as_float(g[2]), 1.0f / 120.0f, 1e-7f);
  EXPECT_NEAR(as_float(g[3]), 1.0f / 60.0f, 1e-7f) << "a counter below 1";
}

// The inline table by character (fighter 0 is character 1), past its terminator -1; the
// stance motions by character; the movement scales.
TEST(FighterActionCases, TablesMotionIdsAndScales) {
  std::vector<u32> g = globals_of(
      "  chr_char_table_value r2\n  .word 5, 6, 7, -1\n  mov [h44+0], r19\n"
      "  mov [r2+16], #3\n  chr_char_table_value r2\n  .word 5, 6, 7, -1\n  mov [h44+4], r19\n"
      "  mov [r2+16], #1\n"
      "  chr_pose_motion_id r2, #2\n  mov [h44+8], r19\n  chr_pose_motion_id r2, #1\n  mov [h44+12], r19\n"
      "  chr_pose_motion_id r2, #0\n  mov [h44+16], r19\n  chr_pose_motion_id r3, #0\n  mov [h44+20], r19\n"
      "  chr_pose_motion_id r3, #5\n  mov [h44+24], r21\n"
      "  mov [r2+1372], #2.0\n  chr_scale_movement r2, 0, 0, 64\n  mov [h44+28], [r2+1372]\n"
      "  mov [r2+1400], #-0.5\n  chr_scale_movement r2, 4, 0, 32\n  mov [h44+32], [r2+1376]\n  mov [h44+36], [r2+1372]\n"
      "  mov [h44+40], [r2+1400]\n");
  EXPECT_EQ(g[0], 6u);
  EXPECT_EQ(g[1], 0xFFFFFFFFu) << "past the terminator";
  EXPECT_EQ(g[2], 75u);
  EXPECT_EQ(g[3], 75u);
  EXPECT_EQ(g[4], 74u);
  EXPECT_EQ(g[5], 64u) << "character 2";
  EXPECT_EQ(g[6], 0u);
  EXPECT_EQ(as_float(g[7]), 1.0f);
  EXPECT_EQ(as_float(g[8]), 0.25f);
  EXPECT_EQ(as_float(g[9]), 1.5f);
  EXPECT_EQ(as_float(g[10]), 0.0f);
}

// Everyone but the fighter, its grab partner and its links held with the stop counter.
TEST(FighterActionCases, HoldOthers) {
  const std::vector<u32> g = globals_of("  chr_hold_others r2, #7\n  mov [h44+0], [r3+10924]\n  mov [h44+4], [r3+528]\n"
                                        "  mov [h44+8], [r3+11392]\n  mov [h44+12], r2\n  mov [h44+16], [r2+528]\n"
                                        "  mov [r2+11360], r3\n  chr_hold_others r2, #7\n  mov [h44+20], [r3+528]\n");
  EXPECT_EQ(g[0], 7u);
  EXPECT_EQ(g[1] & 0x400000u, 0x400000u);
  EXPECT_EQ(g[2], g[3]) << "held by fighter 0";
  EXPECT_EQ(g[4] & 0x400000u, 0u) << "not itself";
  EXPECT_EQ(g[5] & 0x400000u, 0u) << "its linked object let go";
}

// Fighter 0 imposes three frames on every list but itself; the stop counters of team 1 alone
// are cleared.
TEST(FighterActionCases, HitStopQueuedAndStopsCleared) {
  const std::vector<u32> g = globals_of(
      "  chr_start_hit_stop r2, #-1, #3, #2\n  mov [h44+0], [r3+10952]\n  mov [h44+4], [r3+10944]\n"
      "  mov [h44+8], [r2+10952]\n  mov [h44+12], [r2+11000]\n"
      "  mov [r2+10920], #5\n  mov [r3+10920], #5\n  mov [r3+10924], #6\n  chr_clear_stops #1\n"
      "  mov [h44+16], [r2+10920]\n  mov [h44+20], [r3+10920]\n  mov [h44+24], [r3+10924]\n");
  const std::vector<u32> expected = {3, 2, 0, 3, 5, 0, 0};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 7), expected);
}

TEST(FighterActionFaults, StopTheGame) {
  fighter_guest::check_faults({
      {"chr_layer_flags_op r2, #8, #1, 1", "motion layer outside"},
      {"chr_layer_flags_op r2, #-1, #1, 1", "motion layer outside"},
      {"chr_count_down r2, 4", "counter unknown"},
      {"chr_count_down_mash r2, 3", "counter unknown"},
      {"chr_wait_a #0", "null object"},
      {"chr_share_time_base #0", "null object"},
      {"chr_share_time_base r2", "fighter without a script"},
  }, 71);
}

}  // namespace
