// Groups 110-116 recompiled on the two test fighters and the fixture's chain owner (r12, chain
// 0 of three joints): every row ends where its length says; every chain, joint and look-at
// field the commands write lands at its offset, and nowhere for a chain, joint, index or
// slot outside its range; and the rows that would never end and a look-at controller for a
// null fighter or a slot outside 0-3 stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighter_guest.h"

namespace {

using fighter_guest::as_float;
using fighter_guest::globals_of;
using kelprun::u32;

// One sample of assembler source for each row whose length is checked. The chain_list_add sample
// carries its record as data in the script, so it jumps over the words at recs; without the jump
// they would be run as instructions. chain_halt and chain_halt_104 must not be added here, since
// they never end; FaultsStopTheGame runs them.
const char* const kChainRows[] = {
    "chain_system_init", "chain_update_all", "chain_system_term", "node_sim_flag_on [r2+88]",
    "node_sim_flag_off [r2+88]", "fighter_float_set 1, r2, 2.5", "node_probe r2", "node_follow_anim r2, 3",
    "node_free r2, 3", "chain_owner_new #0", "chain_off 0, r3", "chain_on 0, r3", "chain_float_set 0, r12, 1.5",
    "chain_params_set 0, r12, 1, 2, 3, 4, 5, 6, 7, 8", "chain_param_set 0, r12, 2, 0.5", "chain_owner_free r12",
    "chain_owner_of r3", "joint_param_set 0, r12, 1, 0.25", "chains_on r3", "chains_off r3",
    "joint_flags 0, r12, 0, 1, 0x4", "chain_list_reset", "chain_list_free",
    "chain_list_add #1, #recs\n  jmp past\nrecs: .word 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\npast:",
    "chain_list_hook", "lookat_new 0, r2, 0x00030201, 5, 1.5", "lookat_limit 0, r2, 1, 10, 20", "lookat_float 0, r2, 2",
    "lookat_flag1 0, r2", "lookat_flag2 0, r2", "lookat_mode 0, r2, 1", "lookat_ease 0, r2, 4", "lookat_state 0, r2",
    "lookat_floats3 0, r2, 1, 2, 3", "lookat_linked_byte 0, r2, 2", "lookat_target 0, r2, 0, 0, 0, 1",
    "lookat_free #0", "lookat_slot_clear r2, #0", "lookat_reset r2, #0", "motion_probe r2",
};

TEST(ChainForms, EveryRowEndsWhereItsLengthSays) {
  // Group 116 is not in this list because it has no sub-commands; its stop is checked in
  // FaultsStopTheGame.
  fighter_guest::check_row_lengths({110, 111, 112, 113, 115}, kChainRows, {103, 104});
}

// r9 chain 0 of the owner, r10 its joints.
const std::string kChain = "  mov r9, [r12+8]\n  mov r10, [r9+8]\n";

// The commands run in order as one script, and each result is copied out before a later command
// can change it. The word stored at [h44+n] comes back as g[n / 4], so [h44+44] is g[11]; a new
// check needs both the store and its matching index.
TEST(ChainCases, ChainAndJointFieldsLandAtTheirOffsets) {
  const std::vector<u32> g = globals_of(
      kChain + "  chain_float_set 0, r12, 1.5\n  mov [h44+0], [r9+16]\n"
               "  chain_params_set 0, r12, 11, 12, 13, 14, 15, 16, 17, 18\n"
               "  mov [h44+4], [r9+20]\n  mov [h44+8], [r9+48]\n"
               "  chain_param_set 0, r12, 3, 0.75\n  mov [h44+12], [r9+32]\n"
               "  chain_param_set 0, r12, 8, 9.5\n  mov [h44+16], [r9+52]\n  mov [h44+20], [r9+48]\n"
               "  joint_param_set 0, r12, 2, 0.25\n  mov [h44+24], [r10+484]\n"
               "  joint_param_set 0, r12, 3, 7.0\n  joint_param_set 0, r12, -1, 7.0\n  mov [h44+28], [r10+100]\n"
               "  joint_flags 0, r12, 0, 1, 0x24\n  joint_flags 1, r12, 0, 1, 0x4\n  mov [h44+32], [r10+192]\n"
               "  joint_flags 2, r12, 0, 1, 0xFF\n  mov [h44+36], [r10+192]\n"
               "  chain_float_set 16, r12, 9.0\n  chain_float_set -1, r12, 9.0\n  chain_float_set 1, #0, 9.0\n"
               "  mov [h44+40], [r9+16]\n  chain_owner_of r3\n  mov [h44+44], r19\n",
      1, 16);
  EXPECT_EQ(as_float(g[0]), 1.5f);
  // The eight parameters are consecutive words from offset 20 of the chain: parameter i is at 20 +
  // 4 * i, so the first is at 20 and the last at 48.
  EXPECT_EQ(g[1], 11u);
  EXPECT_EQ(g[2], 18u);
  EXPECT_EQ(as_float(g[3]), 0.75f);
  // Index 8 would fall at 20 + 4 * 8 = 52, the word just behind the last parameter; the check
  // after this one shows that the last parameter kept its 18 too.
  EXPECT_EQ(g[4], 0u) << "index 8 writes past the eight parameters";
  EXPECT_EQ(g[5], 18u);
  // Joints are 192 bytes apart with the radius at 100, so joint 2's is at 2 * 192 + 100 = 484.
  EXPECT_EQ(as_float(g[6]), 0.25f) << "joint 2's radius";
  // Offset 100 is joint 0's radius, which no valid command here has written, so it must still be
  // 0.
  EXPECT_EQ(g[7], 0u) << "joints at or past the count, or negative, are left alone";
  // The flags are the first word of a joint, so joint 1's are at 192. Selector 0 sets the mask's
  // bits and selector 1 clears them, leaving the other bits as they were.
  EXPECT_EQ(g[8], 0x20u) << "set 0x24, then clear 0x4";
  EXPECT_EQ(g[9], 0x20u) << "selector 2 does nothing";
  EXPECT_EQ(as_float(g[10]), 1.5f) << "chain 16, chain -1 and a null owner are left alone";
  EXPECT_EQ(g[11], 0u) << "a fighter without a listed owner";
}

// The two floats are neighbouring words of the object at [r2+88], index 0 at 360 and index 1 at
// 364. The last two commands get a null operand and nothing is read after them: they only have to
// return without stopping the script.
TEST(ChainCases, DriverDistancesAndTheSimulationFlag) {
  const std::vector<u32> g = globals_of(
      "  mov r9, [r2+88]\n  fighter_float_set 0, r2, 2.5\n  fighter_float_set 1, r2, 7.5\n"
      "  mov [h44+0], [r9+360]\n  mov [h44+4], [r9+364]\n  mov [r9+0], #0\n"
      "  node_sim_flag_on r9\n  mov [h44+8], [r9+0]\n  node_sim_flag_off r9\n  mov [h44+12], [r9+0]\n"
      "  node_sim_flag_on #0\n  fighter_float_set 1, #0, 1.0\n");
  EXPECT_EQ(as_float(g[0]), 2.5f);
  EXPECT_EQ(as_float(g[1]), 7.5f);
  // The script zeroes this word before the flag commands, so the whole word can be compared: bit
  // 25 alone after switching on, nothing after switching off.
  EXPECT_EQ(g[2], 0x2000000u);
  EXPECT_EQ(g[3], 0u);
}

// r9 the controller of slot 1 of fighter 0.
TEST(ChainCases, LookAtFieldsLandAtTheirOffsets) {
  // r9 keeps the address that lookat_new returned in r19. The reads go through r9 and not through
  // the slot, so the controller's fields can still be read after lookat_slot_clear has emptied
  // slot 1.
  const std::vector<u32> g = globals_of(
      "  lookat_new 1, r2, 0x15120302, 0x100, 1.5\n  mov r9, r19\n  mov [h44+0], [r2+11028]\n"
      "  mov [h44+4], [r9+28]\n  mov [h44+8], [r9+44]\n  mov [h44+12], [r9+1136]\n"
      "  lookat_limit 1, r2, 1, 10.0, 20.0\n  lookat_limit 1, r2, 3, 30.0, 40.0\n"
      "  mov [h44+16], [r9+1156]\n  mov [h44+20], [r9+1168]\n"
      "  lookat_float 1, r2, 2.25\n  mov [h44+24], [r9+1136]\n"
      "  lookat_flag1 1, r2\n  lookat_flag2 1, r2\n  mov [h44+28], [r9+0]\n"
      "  lookat_mode 1, r2, 0x105\n  mov [h44+32], [r9+52]\n  mov [h44+36], [r9+596]\n"
      "  lookat_ease 1, r2, 4\n  mov [h44+40], [r9+28]\n  mov [h44+44], [r9+44]\n  mov [h44+48], [r9+40]\n"
      "  lookat_floats3 1, r2, 1.0, 2.0, 3.0\n  mov [h44+52], [r9+1176]\n  mov [h44+56], [r9+1184]\n"
      "  lookat_target 1, r2, 4.0, 5.0, 6.0, 0.5\n  mov [h44+60], [r9+1188]\n  mov [h44+64], [r9+1196]\n"
      "  mov [h44+68], [r9+1200]\n  mov [h44+72], [r9+0]\n"
      "  lookat_target 1, r2, 0, 0, 0, 0.9\n  mov [h44+76], [r9+0]\n  mov [h44+80], [r9+1200]\n"
      "  lookat_state 1, r2\n  mov [h44+84], r21\n  lookat_state 4, r2\n  mov [h44+88], r21\n"
      "  lookat_float 2, r2, 9.0\n  lookat_float 4, r2, 9.0\n  lookat_float 1, #0, 9.0\n  mov [h44+92], [r9+1136]\n"
      "  lookat_slot_clear r2, #1\n  mov [h44+96], [r2+11028]\n  lookat_float 1, r2, 9.0\n  mov [h44+100], [r9+1136]\n",
      1, 32);
  EXPECT_NE(g[0], 0u) << "the controller in slot 1";
  // The operand is 0x100, whose low byte is 0: only that byte counts as the number of frames.
  EXPECT_EQ(g[1], 1u) << "0 ease frames become 1";
  // Offset 44 holds the ease step, 1 / frames: 1 / 1 here, and 1 / 4 = 0.25 after lookat_ease sets
  // 4 frames.
  EXPECT_EQ(as_float(g[2]), 1.0f);
  EXPECT_EQ(as_float(g[3]), 1.5f);
  // The two values of one limit are not neighbours: for index 1 the first is at 1156 and the
  // second 12 bytes on, at 1168.
  EXPECT_EQ(as_float(g[4]), 10.0f);
  EXPECT_EQ(as_float(g[5]), 20.0f);
  EXPECT_EQ(as_float(g[6]), 2.25f);
  // Masked because the word holds other flags as well, such as the target flag 0x4 checked below.
  EXPECT_EQ(g[7] & 0x3u, 0x3u);
  // The mode 0x105 is cut to its low byte, 5, which is written to two places, offsets 52 and 596.
  EXPECT_EQ(g[8] & 0xFFu, 5u);
  EXPECT_EQ(g[9] & 0xFFu, 5u);
  EXPECT_EQ(g[10], 4u);
  EXPECT_EQ(as_float(g[11]), 0.25f);
  // lookat_ease also leaves the progress at offset 40 at 0, so the new ease begins from its start.
  EXPECT_EQ(as_float(g[12]), 0.0f);
  EXPECT_EQ(as_float(g[13]), 1.0f);
  EXPECT_EQ(as_float(g[14]), 3.0f);
  EXPECT_EQ(as_float(g[15]), 4.0f);
  EXPECT_EQ(as_float(g[16]), 6.0f);
  EXPECT_EQ(as_float(g[17]), 0.5f);
  // A target other than zero raises flag 0x4 in the controller's first word and stores its weight,
  // 0.5, at 1200.
  EXPECT_EQ(g[18] & 0x4u, 0x4u);
  EXPECT_EQ(g[19] & 0x4u, 0u) << "a zero target clears the flag";
  EXPECT_EQ(as_float(g[20]), 0.5f) << "and keeps the old weight";
  EXPECT_EQ(g[21], 0u) << "the tracked fighter: none";
  // Slot 4 is outside the range, and the query still writes r21, giving 0 as it does when there is
  // no tracked fighter.
  EXPECT_EQ(g[22], 0u);
  EXPECT_EQ(as_float(g[23]), 2.25f) << "an empty slot, slot 4 and a null fighter change nothing";
  EXPECT_EQ(g[24], 0u);
  EXPECT_EQ(as_float(g[25]), 2.25f) << "a cleared slot no longer reaches the controller";
}

// Making a controller is stricter than changing one: lookat_float ignores a null fighter or a bad
// slot, while lookat_new stops the game. Slots 4 and -1 are the nearest values on either side of
// the valid range.
TEST(ChainCases, FaultsStopTheGame) {
  fighter_guest::check_faults({{"chain_halt", "never ends"}, {"chain_halt_104", "never ends"},
                               {"lookat_new 0, #0, 0, 1, 1.0", "null fighter"},
                               {"lookat_new 4, r2, 0, 1, 1.0", "outside 0-3"},
                               {"lookat_new -1, r2, 0, 1, 1.0", "outside 0-3"},
                               {"112.12", "unknown sub-command"}},
                              0);
  // Even sub-command 0 stops here, as the group accepts no sub-command at all; the groups below do
  // have sub-commands and stop only on an unknown number.
  fighter_guest::check_faults({{"116.0", "without sub-commands"}}, 116);
  fighter_guest::check_faults({{"110.3", "unknown sub-command"}}, 110);
  fighter_guest::check_faults({{"113.14", "unknown sub-command"}}, 113);
}

}  // namespace
