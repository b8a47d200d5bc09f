// Groups 75 and 76 recompiled on the two test fighters: every row ends where its length says,
// the attack windows, capsules, knock-back directions, reaction records, factors, side values
// and hit kinds hold what the rows leave (mirrored where the motion is), the extra lists fill
// up, the tag switch brings the partner in, and a hit kind pair past the four stops.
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

// r6 (the scratch bytes) as a motion player whose flags say mirrored.
const char kMirror[] = "  mov [r6+0], #4\n  mov [r2+92], r6\n";

// `count` words of fighter 0 from `offset` to g0 on.
std::string read_words(u32 offset, u32 count) {
  std::string out;
  for (u32 i = 0; i < count; ++i) {
    out += "  mov [h44+" + std::to_string(4 * i) + "], [r2+" + std::to_string(offset + 4 * i) + "]\n";
  }
  return out;
}

const char* const kVolumeRows[] = {
    "chr_attack_reset r2", "chr_attack_window r2, #12, #15, #0", "chr_attack_window_at_0 r2, #12, #15, #0",
    "chr_attack_window_by_motion r2, #12, #15, #0", "chr_attack_add_capsule r2, #3, #1.0, #2.0, #3.0, #10.0",
    "chr_attack_free_volume r2", "chr_hit_kind_pair r2, 1, 5, 6", "chr_hit_kind r2, 0x1009",
    "chr_knock_direction r2, 0, 0", "chr_reactions r2, 1, 2, 3, 4, 5", "chr_reaction_2 r2, 1, 2, 3, 4, 5",
    "chr_factors_5 r2, 1.0, 2.0, 3.0, 4.0, 5.0", "chr_factors_c r2, 1.0, 2.0", "chr_factors_a r2, 1.0, 2.0",
    "chr_factors_b r2, 1.0, 2.0", "chr_reactions_f r2, #1, #2, #3.0, #4.0, #5.0", "chr_side_values r2, 0x10002",
    "chr_second_window r2, #12, #15, #0", "chr_attack_add_sphere r2, #3, #1.0, #2.0, #3.0, #10.0",
    "chr_attack_init_spheres r2", "chr_list_a_add r2, #3, 0, 1, 2, 3, 10, 0", "chr_list_a_off r2",
    "chr_list_a_hit_on r2", "chr_list_a_hit_off r2", "chr_list_a_drop_marked r2",
    "chr_list_b_add r2, #3, 0, 1, 2, 3, 10, 0", "chr_list_b_off r2", "chr_list_b_hit_on r2", "chr_list_b_hit_off r2",
    "chr_list_b_drop_marked r2", "chr_volumes_reserved35 r2", "chr_volumes_reserved36 r2, 1, 2, 3, 4, 5, 6, 7, 8",
    "chr_volumes_reserved37 r2, 1, 2, 3, 4, 5", "chr_volumes_reserved38 r2, 1, 2, 3",
    "chr_volumes_reserved39 r2, 1, 2", "chr_tag_switch r2, #0", "obj_clear_pair r2",
};

TEST(FighterVolumeForms, EveryRowEndsWhereItsLengthSays) {
  fighter_guest::check_row_lengths({75, 76}, kVolumeRows);
}

// At action frame 10 (+1652 = 2560), start 12 and end 15: delay 2, length 5, total 7, the
// action's id and the fighter as owner; with the flag the delay is at least two time steps.
TEST(FighterVolumeCases, AttackWindowsOpenByTheirClock) {
  const std::string read = "  mov [h44+0], [r2+3272]\n  mov [h44+4], [r2+3276]\n  mov [h44+8], [r2+3568]\n"
                           "  mov [h44+12], [r2+3572]\n  mov [h44+16], [r2+4040]\n  mov [h44+20], r2\n";
  std::vector<u32> g = globals_of("  mov [r2+1652], #2560\n  mov [r2+1512], #77\n  chr_attack_window r2, #12, #15, #0\n" + read);
  EXPECT_EQ(as_float(g[0]), 2.0f);
  EXPECT_EQ(as_float(g[1]), 5.0f);
  EXPECT_EQ(as_float(g[2]), 7.0f);
  EXPECT_EQ(g[3], 77u);
  EXPECT_EQ(g[4], g[5]) << "the owner";
  g = globals_of("  mov [r2+1652], #2560\n  chr_attack_window_at_0 r2, #12, #15, #0\n" + read);
  EXPECT_EQ(as_float(g[0]), 12.0f);
  g = globals_of("  mov [r2+1652], #3072\n  chr_attack_window r2, #12, #15, #1\n" + read);
  EXPECT_EQ(as_float(g[0]), 2.0f) << "raised to twice the time step";
  g = globals_of("  mov [r2+3272], #-1.0\n  chr_attack_window_by_motion r2, #12, #15, #0\n" + read);
  EXPECT_EQ(as_float(g[0]), -1.0f) << "no motion player: nothing";
  g = globals_of("  mov [r6+8], #0.5\n  mov [r2+92], r6\n  chr_attack_window_by_motion r2, #40, #45, #0\n" + read);
  EXPECT_EQ(as_float(g[0]), 10.0f) << "half a second is 30 frames";
  g = globals_of("  mov [r2+1652], #2560\n  chr_second_window r2, #12, #15, #0\n  mov [h44+0], [r2+5716]\n  mov [h44+4], [r2+5720]\n");
  EXPECT_EQ(as_float(g[0]), 2.0f) << "the second set";
  EXPECT_EQ(as_float(g[1]), 5.0f);
}

// Capsule 0 of the attack set (+4076, 44 bytes): offset b (+28) in hundredths, z mirrored
// with the motion; radius 0.005 x F offline.
TEST(FighterVolumeCases, CapsulesOnBonesMirrorTheirDepth) {
  const std::string add = "  chr_attack_add_capsule r2, #3, #10.0, #20.0, #30.0, #100.0\n" + read_words(4104, 4);
  std::vector<u32> g = globals_of(add);
  EXPECT_NEAR(as_float(g[0]), 0.1f, 1e-6f);
  EXPECT_NEAR(as_float(g[1]), 0.2f, 1e-6f);
  EXPECT_NEAR(as_float(g[2]), 0.3f, 1e-6f);
  EXPECT_NEAR(as_float(g[3]), 0.5f, 1e-6f);
  g = globals_of(kMirror + add);
  EXPECT_NEAR(as_float(g[2]), -0.3f, 1e-6f);
  EXPECT_NEAR(as_float(g[0]), 0.1f, 1e-6f) << "only the depth turns";
}

// The direction from the two angles over a grid, x negated under a mirrored motion.
TEST(FighterVolumeCases, KnockDirectionOverAnAngleGrid) {
  const double kTurn = 65536.0;
  const int angles[] = {0, 0x2000, 0x4000, 0x8000, 0xC000, 0x1234};
  for (int a : angles) {
    for (int b : angles) {
      SCOPED_TRACE("a " + std::to_string(a) + " b " + std::to_string(b));
      const std::string knock = "  chr_knock_direction r2, " + std::to_string(a) + ", " + std::to_string(b) + "\n" +
                                read_words(3444, 3);
      const auto angle = [&](int t) { return 2.0 * M_PI * t / kTurn; };
      const double level = std::cos(angle(a - 0x4000));
      const double x = std::cos(angle(b + 0x4000)) * level, y = std::sin(angle(a - 0x4000)),
                   z = std::sin(angle(b + 0x4000)) * level;
      std::vector<u32> g = globals_of(knock);
      EXPECT_NEAR(as_float(g[0]), x, 1e-3);
      EXPECT_NEAR(as_float(g[1]), y, 1e-3);
      EXPECT_NEAR(as_float(g[2]), z, 1e-3);
      g = globals_of(kMirror + knock);
      EXPECT_NEAR(as_float(g[0]), -x, 1e-3);
    }
  }
}

// Reaction records (kind, value, x, y, z from +3456 and +3476) and the factor words in
// hundredths.
TEST(FighterVolumeCases, ReactionsAndFactorsAreScaled) {
  std::vector<u32> g = globals_of("  chr_reactions r2, 7, 9, 150, -250, 3\n" + read_words(3456, 10));
  const std::vector<u32> record = {7, 9, float_bits(1.5f), float_bits(-2.5f), float_bits(3.0f)};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 5), record);
  EXPECT_EQ(std::vector<u32>(g.begin() + 5, g.begin() + 10), record);
  g = globals_of("  chr_reaction_2 r2, 7, 9, 150, -250, 3\n" + read_words(3456, 10));
  EXPECT_EQ(g[0], 0u) << "record 1 untouched";
  EXPECT_EQ(std::vector<u32>(g.begin() + 5, g.begin() + 10), record);
  g = globals_of("  chr_reactions_f r2, #7, #9, #150.0, #-250.0, #300.0\n" + read_words(3456, 5));
  EXPECT_EQ(g[0], 7u);
  EXPECT_NEAR(as_float(g[2]), 1.5f, 1e-6f);
  EXPECT_NEAR(as_float(g[4]), 3.0f, 1e-6f) << "the depth scaled too";
  g = globals_of("  chr_factors_a r2, 10.0, 20.0\n  chr_factors_b r2, 30.0, 40.0\n"
                 "  chr_factors_5 r2, 50.0, 60.0, 70.0, 80.0, 90.0\n  chr_factors_c r2, 100.0, 110.0\n" +
                 read_words(3388, 11));
  for (u32 i = 0; i < 11; ++i) EXPECT_NEAR(as_float(g[i]), 0.1f * static_cast<float>(i + 1), 1e-6f) << "word " << i;
}

// The low half as it stands, the high half negated unless mirrored.
TEST(FighterVolumeCases, SideValuesTurnWithTheMotion) {
  std::vector<u32> g = globals_of("  chr_side_values r2, 0xFFFE0005\n" + read_words(3508, 2));
  EXPECT_EQ(g[0], 5u);
  EXPECT_EQ(g[1], 2u);
  g = globals_of(std::string(kMirror) + "  chr_side_values r2, 0xFFFE0005\n" + read_words(3508, 2));
  EXPECT_EQ(g[1], static_cast<u32>(-2));
}

// A pair's second word 0x1008 turns the kind 0x1009 into 0x100A; no other kind changes.
TEST(FighterVolumeCases, HitKindPairs) {
  std::vector<u32> g = globals_of("  chr_hit_kind r2, 0x1009\n  chr_hit_kind_pair r2, 3, 5, 0x1008\n" +
                                  read_words(3520, 9));
  EXPECT_EQ(g[3], 5u);
  EXPECT_EQ(g[7], 0x1008u);
  EXPECT_EQ(g[8], 0x100Au);
  g = globals_of("  chr_hit_kind r2, 0x1009\n  chr_hit_kind_pair r2, 0, 5, 0x1007\n" + read_words(3552, 1));
  EXPECT_EQ(g[0], 0x1009u);
  g = globals_of("  chr_hit_kind r2, 0x1007\n  chr_hit_kind_pair r2, 0, 5, 0x1008\n" + read_words(3552, 1));
  EXPECT_EQ(g[0], 0x1007u);
}

// Sixteen spheres fill list A; the seventeenth gives 0.
TEST(FighterVolumeCases, AFullExtraListRefuses) {
  std::string body;
  for (int i = 0; i < 17; ++i) {
    body += "  chr_list_a_add r2, #3, 0, 1, 2, 3, 10, 0\n  mov [h44+" + std::to_string(4 * i) + "], r21\n";
  }
  const std::vector<u32> g = globals_of(body, 1, 20);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(g[i], 1u) << "sphere " << i;
  EXPECT_EQ(g[16], 0u);
}

// The partner comes to the fighter's place on the ground; an object's dash words clear.
TEST(FighterVolumeCases, TagSwitchAndObjectPair) {
  const std::vector<u32> g = globals_of(
      "  mov [r2+11368], r3\n  chr_move r2, #4, #256, #512, #768\n  chr_tag_switch r2, #0\n"
      "  mov [h44+0], [r3+1280]\n  mov [h44+4], [r3+1284]\n  mov [h44+8], [r3+1288]\n  mov [h44+12], [r3+692]\n"
      "  mov [r2+1264], #5\n  mov [r2+1268], #2.0\n  obj_clear_pair r2\n  mov [h44+16], [r2+1264]\n  mov [h44+20], [r2+1268]\n");
  EXPECT_EQ(as_float(g[0]), 1.0f);
  EXPECT_EQ(as_float(g[1]), 0.0f);
  EXPECT_EQ(as_float(g[2]), 3.0f);
  EXPECT_EQ(g[3], 0xFFFFFFFFu) << "the partner's switch words reset";
  EXPECT_EQ(g[4], 0u);
  EXPECT_EQ(g[5], 0u);
}

TEST(FighterVolumeFaults, StopTheGame) {
  fighter_guest::check_faults({
      {"chr_hit_kind_pair r2, 4, 5, 6", "outside the four"},
      {"chr_hit_kind_pair r2, -1, 5, 6", "outside the four"},
      {"chr_attack_reset #0", "null object"},
  }, 75);
  // Sub-commands 25-29 are not the group's.
  const ScriptRun r = guest().run(program("  .word 0x00001B4B\n"));
  EXPECT_FALSE(r.ended);
}

}  // namespace
