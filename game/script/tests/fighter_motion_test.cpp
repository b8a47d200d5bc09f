// Group 72 recompiled on the two test fighters and their host models (fighter 0 at the
// origin, fighter 1 at (0, 0, 4), both facing angle 0, fighter 1 fighter 0's opponent): every
// row ends where its length says, the move forms put the root where they should, the turn
// toward the target, the ballistic jump and the entry beside the partner give the numbers
// they should, and the rows with modes they do not know stop.
#include <gtest/gtest.h>

#include <cmath>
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

// Fighter 0's position, and its previous one, to g0-g5.
const char kPositions[] =
    "  mov [h44+0], [r2+1280]\n  mov [h44+4], [r2+1284]\n  mov [h44+8], [r2+1288]\n"
    "  mov [h44+12], [r2+1292]\n  mov [h44+16], [r2+1296]\n  mov [h44+20], [r2+1300]\n";

const char* const kMotionRows[] = {
    "chr_place_on_ground r2", "chr_place_team #0, r6, 0", "chr_place r2, r6, #0, #1", "chr_move r2, #4, #0, #0, #0",
    "chr_turn r2, #0, #100", "chr_set_facing_word r2, #0x4000", "chr_face_toward r2, r3, #0", "chr_aim_angle r2, r3, #0",
    "chr_turn_to_target r2, 4, 0, 90, 0", "chr_set_walk r2, 1.0, 0.5", "chr_add_walk r2, 0.1, 0.0, 1.0",
    "chr_set_move_dir r2, 0, 0.5, 100", "chr_set_move_speed r2, 1, 0.5", "chr_set_move_keep r2, 2",
    "chr_set_move_ops r2, 3, #0.5, #45", "chr_set_move_2 r2, 0, 0.5, 0.1, 10", "chr_set_move_2_ops r2, 1, #0.5, #0.1, #10",
    "chr_set_move_2_speeds r2, 2, 0.5, 0.1", "chr_distance_to r2, r3", "chr_jump_to_bone r2, r3, #30, #0, #0.0, #0.0, #0.0",
    "chr_place_player #1, r6, 0", "chr_enter_beside_partner r2, 0.1, 0.2, 0.05, 2", "chr_clear_node_offset r2, #3",
    "chr_set_jump_add r2, 1, 0.5", "chr_set_jump r2, 0, 0.5, -0.01", "chr_set_dash r2, 0, 1.0, 0.5",
};

TEST(FighterMotionForms, EveryRowEndsWhereItsLengthSays) {
  fighter_guest::check_row_lengths({72}, kMotionRows);
}

struct MoveCase {
  const char* name;
  const char* setup;  // before the move
  const char* move;
  float x, y, z;      // fighter 0's position after it
  bool placed;        // the form wrote the position before the tail (which keeps it as the previous)
};

// Fighter 1 (r3) is fighter 0's opponent; the forms that ask for a partner or an owner are
// given fighter 1 as that.
const MoveCase kMoves[] = {
    {"form 0: node 3, at least 1 above the ground", "", "chr_move r2, #0, #0, #0, #0", 0.0f, 1.0f, 0.0f, false},
    {"form 0 under a raised ground", "  mov [r2+1468], #1.5\n", "chr_move r2, #0, #0, #0, #0", 0.0f, 2.5f, 0.0f, false},
    {"form 1: the ground height", "  mov [r2+1468], #0.5\n", "chr_move r2, #1, #0, #0, #0", 0.0f, 0.5f, 0.0f, false},
    {"form 2: node 3's height", "", "chr_move r2, #2, #0, #0, #0", 0.0f, 1.0f, 0.0f, false},
    {"form 3: lowered by node 3 over the lower foot", "", "chr_move r2, #3, #0, #0, #0", 0.0f, -0.95f, 0.0f, false},
    {"form 4: n/256", "", "chr_move r2, #4, #256, #0, #-512", 1.0f, 0.0f, -2.0f, true},
    {"form 5: floats", "", "chr_move r2, #5, #1.5, #2.5, #-3.5", 1.5f, 2.5f, -3.5f, true},
    {"form 6: x only", "", "chr_move r2, #6, #1.5, #2.5, #-3.5", 1.5f, 0.0f, 0.0f, true},
    {"form 7: y only", "", "chr_move r2, #7, #1.5, #2.5, #-3.5", 0.0f, 2.5f, 0.0f, true},
    {"form 8: z only", "", "chr_move r2, #8, #1.5, #2.5, #-3.5", 0.0f, 0.0f, -3.5f, true},
    {"form 9: along a facing of 90 degrees", "  mov [r2+1328], #0x4000\n", "chr_move r2, #9, #256, #128, #0", 1.0f, 0.5f, 0.0f, false},
    {"form 9: sideways at facing 0", "", "chr_move r2, #9, #0, #0, #512", 2.0f, 0.0f, 0.0f, false},
    {"form 10: by n/256", "", "chr_move r2, #10, #256, #128, #-256", 1.0f, 0.5f, -1.0f, false},
    {"form 11: by floats", "", "chr_move r2, #11, #0.25, #0.5, #0.75", 0.25f, 0.5f, 0.75f, false},
    {"form 12: a helper beside its owner", "  mov [r2+528], #0x8\n  mov [r2+11356], r3\n",
     "chr_move r2, #12, #256, #0, #512", 2.0f, 0.0f, 5.0f, true},
    {"form 12: not a helper", "  mov [r2+11356], r3\n", "chr_move r2, #12, #256, #0, #512", 0.0f, 0.0f, 0.0f, false},
    {"form 13: a helper by n/256 from its owner", "  mov [r2+528], #0x8\n  mov [r2+11356], r3\n",
     "chr_move r2, #13, #256, #0, #-512", 1.0f, 0.0f, 2.0f, true},
    {"form 14: within the depth", "", "chr_move r2, #14, #128, #0, #0", 0.0f, 0.0f, 0.0f, false},
    {"form 14: deeper than it", "  mov [r2+1468], #1.0\n", "chr_move r2, #14, #128, #0, #0", 0.0f, 0.5f, 0.0f, false},
    {"form 15: forward by the root's rotation", "", "chr_move r2, #15, #0, #0, #256", 0.0f, 0.0f, 1.0f, false},
    {"form 16: beside the partner", "  mov [r2+11368], r3\n", "chr_move r2, #16, #256, #0, #0", 0.0f, 0.0f, 5.0f, true},
    {"form 16: without a partner", "", "chr_move r2, #16, #256, #0, #0", 0.0f, 0.0f, 0.0f, false},
    {"form 17: in front of and beside the partner", "  mov [r2+11368], r3\n",
     "chr_move r2, #17, #256, #64, #512", 2.0f, 0.0f, 5.0f, true},
    {"form 17: a turned partner's side the other way", "  mov [r2+11368], r3\n  mov [r3+528], #0x200004\n",
     "chr_move r2, #17, #256, #64, #512", -2.0f, 0.0f, 5.00077f, true},
    {"form 18: by the target, at D's height", "", "chr_move r2, #18, #256, #64, #512", 2.0f, 0.25f, 5.0f, true},
    {"form 19: just behind the target", "", "chr_move r2, #19, #0, #0, #0", 0.0f, 0.0f, 4.03125f, true},
    {"form 20: around the partner, negated", "  mov [r2+11368], r3\n", "chr_move r2, #20, #90.0, #256, #0",
     -1.0f, 0.0f, 4.0f, true},
    {"form 20: a turned fighter keeps the angle", "  mov [r2+11368], r3\n  mov [r2+528], #0x200004\n",
     "chr_move r2, #20, #90.0, #256, #0", 1.0f, 0.0f, 4.0f, true},
    {"form 20: a retired fighter asks its partner", "  mov [r2+11368], r3\n  mov [r2+528], #0x280004\n",
     "chr_move r2, #20, #90.0, #256, #0", -1.0f, 0.0f, 4.0f, true},
    {"form 21: up to the target's node 3 height", "", "chr_move r2, #21, #0, #0, #0", 0.0f, 0.25f, 0.0f, false},
    {"an unknown form moves nothing", "", "chr_move r2, #22, #256, #256, #256", 0.0f, 0.0f, 0.0f, false},
};

TEST(FighterMotionCases, MoveFormsPutTheRootWhereTheyShould) {
  for (const MoveCase& c : kMoves) {
    SCOPED_TRACE(c.name);
    // A previous position that the move's tail must replace.
    const std::vector<u32> g = globals_of(std::string("  mov [r2+1292], #9.0\n") + c.setup + "  " + c.move + "\n" +
                                          kPositions);
    ASSERT_GE(g.size(), 6u);
    EXPECT_NEAR(as_float(g[0]), c.x, 1e-4f);
    EXPECT_NEAR(as_float(g[1]), c.y, 1e-4f);
    EXPECT_NEAR(as_float(g[2]), c.z, 1e-4f);
    EXPECT_NEAR(as_float(g[3]), c.placed ? c.x : 0.0f, 1e-4f) << "the tail keeps the position as it stood before it";
  }
}

// Straight ahead, limit 90 degrees: h = 8192 (16384 halved); modes 0 and 1 refuse a turn
// beyond and within h; 2 and 3 always turn; the step spreads h over the frames when 0.
TEST(FighterMotionCases, TurnToTargetByModeAndDistance) {
  struct Turn {
    const char* name;
    int32_t facing, mode, step;
    u32 limit, turn_step, frames, turning;
  };
  const u32 h = 8192, minus_h = static_cast<u32>(-8192);
  const Turn turns[] = {
      {"mode 0 ahead, no step", 0, 0, 0, h, h / 4, 4, 0x4000},
      {"mode 0 ahead, a step", 0, 0, 10, h, 1820, 4, 0x4000},
      {"mode 0 at h", -8192, 0, 0, h, h / 4, 4, 0x4000},
      {"mode 0 beyond h", -8193, 0, 0, 0, 0, 0, 0},
      {"mode 1 within h", -8191, 1, 0, 0, 0, 0, 0},
      {"mode 1 at h", 8192, 1, 0, minus_h, h / 4, 4, 0x4000},
      {"mode 1 beyond h", 9000, 1, 0, minus_h, h / 4, 4, 0x4000},
      {"mode 2", 9000, 2, 10, h, 1820, 4, 0x4000},
      {"mode 3", 0, 3, 0, minus_h, 0, 4, 0x4000},
      {"an unknown mode", 0, 7, 10, h, 0, 0, 0},
  };
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.name);
    const std::vector<u32> g = globals_of(
        "  mov [r2+1328], #" + std::to_string(t.facing) + "\n  chr_turn_to_target r2, 4, " + std::to_string(t.mode) +
        ", 90, " + std::to_string(t.step) +
        "\n  mov [h44+0], [r2+1440]\n  mov [h44+4], [r2+1444]\n  mov [h44+8], [r2+1436]\n  mov [h44+12], [r2+540]\n");
    EXPECT_EQ(g[0], t.limit);
    EXPECT_EQ(g[1], t.turn_step);
    EXPECT_EQ(g[2], t.frames);
    EXPECT_EQ(g[3] & 0x4000u, t.turning);
  }
}

// 30 frames onto a point 0.5 below: vertical speed 0.13033; the forward speed negated when
// fighter 1 is nearer fighter 0 than the point; no frames change nothing.
TEST(FighterMotionCases, JumpToBoneLandsAfterItsFrames) {
  const char kRead[] = "  mov [h44+0], [r2+1348]\n  mov [h44+4], [r2+1352]\n  mov [h44+8], [r2+1372]\n";
  std::vector<u32> g = globals_of(std::string("  chr_jump_to_bone r2, r3, #30, #0, #0.0, #-50.0, #0.0\n") + kRead);
  EXPECT_NEAR(as_float(g[0]), 0.130333f, 1e-5f);
  EXPECT_NEAR(as_float(g[1]), -0.0098f, 1e-7f);
  EXPECT_NEAR(as_float(g[2]), 4.0f / 30.0f, 1e-6f);
  g = globals_of(std::string("  chr_jump_to_bone r2, r3, #30, #0, #0.0, #-50.0, #1000.0\n") + kRead);
  EXPECT_NEAR(as_float(g[2]), -14.0f / 30.0f, 1e-5f);
  g = globals_of(std::string("  mov [r2+1348], #7\n  chr_jump_to_bone r2, r3, #0, #0, #0.0, #-50.0, #0.0\n") + kRead);
  EXPECT_EQ(g[0], 7u) << "no frames: nothing";
  g = globals_of(std::string("  mov [r2+1348], #7\n  chr_jump_to_bone r2, #0, #30, #0, #0.0, #-50.0, #0.0\n") + kRead);
  EXPECT_EQ(g[0], 7u) << "no other fighter: nothing";
}

// The partner (fighter 1) 4 from its target: 3.5 ahead of the partner; its target within
// 3.5 (itself): the target's place on the ground. Two steps of 0.1, 0.2 and 0.05 back and down.
TEST(FighterMotionCases, EntryBesideThePartner) {
  const std::string enter = "  mov [r2+11368], r3\n  mov [r2+1292], #9.0\n  chr_enter_beside_partner r2, 0.1, 0.2, 0.05, 2\n";
  std::vector<u32> g = globals_of(enter + kPositions);
  EXPECT_NEAR(as_float(g[0]), 0.0f, 1e-5f);
  EXPECT_NEAR(as_float(g[1]), -0.45f, 1e-5f);
  EXPECT_NEAR(as_float(g[2]), 7.5f - 0.2f, 1e-5f);
  EXPECT_EQ(as_float(g[3]), 0.0f) << "the tail";
  g = globals_of("  mov [r3+11372], r3\n  mov [r3+1284], #1.0\n" + enter + kPositions);
  EXPECT_NEAR(as_float(g[1]), -0.45f, 1e-5f) << "the target's place is on the ground";
  EXPECT_NEAR(as_float(g[2]), 4.0f - 0.2f, 1e-5f);
  g = globals_of("  mov [r3+11372], #0\n" + enter + kPositions);
  EXPECT_NEAR(as_float(g[2]), 0.0f, 1e-5f) << "a partner without a target: not moved";
}

// Direction and speed of the free movement: mode 0 from the facing, 2 from the velocity, 4
// without a direction button stands still, without a camera writes nothing.
TEST(FighterMotionCases, SetMoveModes) {
  const char kRead[] = "  mov [h44+0], [r2+1396]\n  mov [h44+4], [r2+1400]\n";
  std::vector<u32> g = globals_of(std::string("  mov [r2+1328], #0x4000\n  chr_set_move_dir r2, 0, 0.5, 0x8000\n") + kRead);
  EXPECT_EQ(as_float(g[0]), -90.0f) << "90 + 180 wrapped";
  EXPECT_EQ(as_float(g[1]), 0.5f);
  g = globals_of(std::string("  mov [r2+1304], #0.06\n  mov [r2+1312], #0.08\n  chr_set_move_keep r2, 2\n") + kRead);
  EXPECT_EQ(as_float(g[0]), 0.0f);
  EXPECT_NEAR(as_float(g[1]), 0.1f, 1e-6f) << "0.1 long, at most 0.1";
  g = globals_of(std::string("  mov [r2+1400], #3.0\n  chr_set_move_ops r2, 3, #0.25, #-200\n") + kRead);
  EXPECT_EQ(as_float(g[0]), 160.0f);
  EXPECT_EQ(as_float(g[1]), 0.25f);
  g = globals_of(std::string("  mov [r2+1400], #3.0\n  chr_set_move_dir r2, 4, 0.5, 10\n") + kRead);
  EXPECT_EQ(as_float(g[1]), 0.0f) << "no direction button: no speed";
  g = globals_of(std::string("  mov [r2+1400], #3.0\n  mov [r2+1396], #5.0\n  mov [r2+7032], #1\n"
                             "  chr_set_move_dir r2, 4, 0.5, 10\n") + kRead);
  EXPECT_EQ(as_float(g[0]), 5.0f) << "without a camera nothing is written";
  EXPECT_EQ(as_float(g[1]), 3.0f);
}

TEST(FighterMotionCases, DistanceAndFacingWord) {
  const std::vector<u32> g = globals_of(
      "  chr_distance_to r2, r3\n  mov [h44+0], r19\n  mov [h44+4], r21\n"
      "  chr_distance_to r2, #0\n  mov [h44+8], r19\n  mov [h44+12], r21\n"
      "  chr_set_facing_word r2, #0x8000\n  mov [h44+16], [r2+1328]\n");
  EXPECT_EQ(as_float(g[0]), 4.0f);
  EXPECT_EQ(g[1], 1u);
  EXPECT_EQ(g[2], 0u);
  EXPECT_EQ(g[3], 0u);
  EXPECT_EQ(g[4], 180u);
}

TEST(FighterMotionFaults, StopTheGame) {
  fighter_guest::check_faults({
      {"chr_set_move_keep r2, 5", "mode unknown"},
      {"chr_set_move_2_speeds r2, 4, 0.5, 0.1", "mode unknown"},
      {"chr_set_jump r2, 2, 0.5, 0.1", "mode unknown"},
      {"chr_set_dash r2, 1, 0.5, 0.1", "mode unknown"},
      {"chr_clear_node_offset r2, #22", "node outside"},
      {"chr_place_team #4, r6, 0", "team outside"},
      {"chr_move #0, #4, #0, #0, #0", "null object"},
  }, 72);
}

}  // namespace
