// Group 71's motion-layer records and its fighter calls and queries recompiled on the two test
// fighters: the layers reset, shown only with a model, paired with joints and moved; the
// helper's reset, the boost request, start and end, the partner's link words, the side-pair
// flag, the switch state and the tag take-over give what they should; the pad's feedback
// reaches a human fighter's pad only; the voices by kind and time, the rush framing, the timed
// states and the shared program base. Group 74's layer attach fills the first free layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighter_guest.h"
#include "game_script_fighter_cmds_program.h"

namespace {

using fighter_guest::as_float;
using fighter_guest::float_bits;
using fighter_guest::globals_of;
using fighter_guest::kNone;
using kelprun::u32;

namespace symbols = recompiled_game_script_fighter_cmds::symbols;


// Layer record n of fighter 0 and a field of it, as an operand.
constexpr u32 kLayers = 1668, kLayerBytes = 200;
std::string layer_word(u32 n, u32 field) { return "[r2+" + std::to_string(kLayers + kLayerBytes * n + field) + "]"; }
std::string bits(float v) { return std::to_string(float_bits(v)); }

// Reset: flags 0, prop joints -1, fighter joints 15; shown only with a model; hidden; r6 and
// r7 as two models, the first free layer taking the attach, a null model none.
TEST(FighterActionLinks, LayersResetShownAndAttached) {
  const std::string models = "  mov " + layer_word(0, 4) + ", r6\n  mov " + layer_word(1, 4) + ", #0\n  mov " +
                             layer_word(2, 4) + ", #0\n";
  const std::vector<u32> g = globals_of(
      models + "  mov " + layer_word(7, 0) + ", #0x7\n  mov " + layer_word(7, 8) + ", #3\n  mov " + layer_word(7, 36) +
      ", #2\n  chr_layers_reset r2\n  mov [h44+0], " + layer_word(7, 0) + "\n  mov [h44+4], " + layer_word(7, 8) +
      "\n  mov [h44+8], " + layer_word(7, 20) + "\n  mov [h44+12], " + layer_word(7, 24) + "\n  mov [h44+16], " +
      layer_word(7, 36) + "\n  chr_layer_attach r2, #0\n  mov [h44+20], " + layer_word(1, 4) +
      "\n  chr_layer_attach r2, r7\n  mov [h44+24], " + layer_word(1, 4) + "\n  mov [h44+28], r7\n  mov [h44+32], " +
      layer_word(2, 4) + "\n  chr_layer_on r2, #1\n  mov [h44+36], " + layer_word(1, 0) +
      "\n  chr_layer_on r2, #2\n  mov [h44+40], " + layer_word(2, 0) + "\n  chr_layer_off r2, #1\n  mov [h44+44], " +
      layer_word(1, 0) + "\n  chr_layer_on r2, #8\n  chr_layer_on #0, #1\n  mov [h44+48], #1\n");
  ASSERT_GE(g.size(), 13u);
  EXPECT_EQ(g[0], 0u) << "flags cleared";
  EXPECT_EQ(g[1], 0xFFFFFFFFu) << "first prop joint";
  EXPECT_EQ(g[2], 0xFFFFFFFFu) << "fourth prop joint";
  EXPECT_EQ(g[3], 15u) << "first fighter joint";
  EXPECT_EQ(g[4], 15u) << "fourth fighter joint";
  EXPECT_EQ(g[5], 0u) << "a null model attaches nowhere";
  EXPECT_EQ(g[6], g[7]) << "the first layer without a model takes r7";
  EXPECT_EQ(g[8], 0u) << "and only that one";
  EXPECT_EQ(g[9], 1u) << "shown with a model";
  EXPECT_EQ(g[10], 0u) << "not shown without one";
  EXPECT_EQ(g[11], 0u) << "hidden";
  EXPECT_EQ(g[12], 1u) << "layer 8 and a null fighter change nothing";
}

// Joints paired (a free slot first, then the slot found), offsets from a start and from the
// current value, the joint word of layer 3 and none past the eighth.
TEST(FighterActionLinks, LayerJointsOffsetsAndJointWord) {
  const u32 position = 40, scale = 144;  // offset records: set byte, current +4, start +16, end +28, params +44
  const std::vector<u32> g = globals_of(
      "  chr_layers_reset r2\n  chr_layer_set_slot r2, #3, #5, #9\n  mov [h44+0], " + layer_word(3, 8) +
      "\n  mov [h44+4], " + layer_word(3, 24) + "\n  chr_layer_set_slot r2, #3, #5, #11\n  mov [h44+8], " +
      layer_word(3, 24) + "\n  mov [h44+12], " + layer_word(3, 12) +
      "\n  chr_layer_set_a r2, 2, 0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7, 8\n  mov [h44+16], " + layer_word(2, position) +
      "\n  mov [h44+20], " + layer_word(2, position + 16) + "\n  mov [h44+24], " + layer_word(2, position + 36) +
      "\n  mov [h44+28], " + layer_word(2, position + 44) + "\n  mov [h44+32], " + layer_word(2, position + 48) +
      "\n  mov " + layer_word(2, scale + 4) + ", #" + bits(0.5f) + "\n  mov " + layer_word(2, scale + 12) + ", #" +
      bits(2.0f) + "\n  chr_layer_set_b r2, 2, 1, 9.0, 10.0, 11.0, 3, 4\n  mov [h44+36], " +
      layer_word(2, scale + 16) + "\n  mov [h44+40], " + layer_word(2, scale + 24) + "\n  mov [h44+44], " +
      layer_word(2, scale + 36) + "\n  mov [h44+48], " + layer_word(2, scale + 48) +
      "\n  mov [r2+3464], #77\n  chr_set_fighter_value r2, #3, #-6\n  chr_set_fighter_value r2, #8, #5\n"
      "  mov [h44+52], " + layer_word(3, 196) + "\n  mov [h44+56], [r2+3464]\n");
  ASSERT_GE(g.size(), 15u);
  EXPECT_EQ(g[0], 5u) << "a free slot takes the prop joint";
  EXPECT_EQ(g[1], 9u) << "and the fighter joint";
  EXPECT_EQ(g[2], 11u) << "the slot holding 5 takes the new joint";
  EXPECT_EQ(g[3], 0xFFFFFFFFu) << "no second slot";
  EXPECT_EQ(g[4] & 0xFF, 1u) << "position offset set";
  EXPECT_EQ(as_float(g[5]), 1.0f);
  EXPECT_EQ(as_float(g[6]), 6.0f);
  EXPECT_EQ(g[7], 7u);
  EXPECT_EQ(g[8], 8u);
  EXPECT_EQ(as_float(g[9]), 0.5f) << "the scale starts where it stands";
  EXPECT_EQ(as_float(g[10]), 2.0f);
  EXPECT_EQ(as_float(g[11]), 11.0f);
  EXPECT_EQ(g[12], 4u);
  EXPECT_EQ(g[13], static_cast<u32>(-6));
  EXPECT_EQ(g[14], 77u) << "index 8 writes nothing past the layers";
}

// Fighter 1's body model as layer 3's prop model, its node 3 (state record +960, position +32,
// world matrix pointer +236) paired and then let go (a fighter joint below 0): the slot freed,
// the node marked 0x300, its position cleared and its world matrix the identity, unless the
// layer keeps its matrix (flag 0x4).
TEST(FighterActionLinks, LayerJointLetGo) {
  const auto release = [](const std::string& flags) {
    return "  mov r10, [r3+88]\n  chr_layers_reset r2\n  mov " + layer_word(3, 4) + ", r10\n  mov " +
           layer_word(3, 0) + ", #" + flags + "\n  chr_layer_set_slot r2, #3, #3, #9\n  mov r11, [r10+92]\n"
           "  mov [r11+960], #0\n  mov [r11+992], #" + bits(0.5f) + "\n  chr_layer_set_slot r2, #3, #3, #-1\n"
           "  mov [h44+0], " + layer_word(3, 8) + "\n  mov [h44+4], [r11+960]\n  mov [h44+8], [r11+992]\n"
           "  mov r10, [r11+1196]\n  mov [h44+12], [r10+0]\n  mov [h44+16], [r10+4]\n  mov [h44+20], [r10+52]\n";
  };
  std::vector<u32> g = globals_of(release("0"));
  ASSERT_GE(g.size(), 6u);
  EXPECT_EQ(g[0], 0xFFFFFFFFu) << "the slot is free";
  EXPECT_EQ(g[1], 0x300u) << "the node is marked";
  EXPECT_EQ(g[2], 0u) << "its position cleared";
  EXPECT_EQ(as_float(g[3]), 1.0f) << "its world matrix the identity";
  EXPECT_EQ(g[4], 0u);
  EXPECT_EQ(g[5], 0u);
  const std::vector<u32> kept = globals_of(release("4"));
  EXPECT_EQ(kept[1], 0x300u);
  EXPECT_EQ(kept[2], 0u);
  EXPECT_EQ(as_float(kept[5]), 1.25f) << "a kept matrix still stands where the node was";
}

// Each row, with its set-up and the words it should leave.
struct Case {
  const char* name;
  std::string body;
  std::vector<u32> expected;
};

void check_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::vector<u32> g = globals_of("  mov r19, #" + std::to_string(kNone) + "\n" + c.body);
    ASSERT_GE(g.size(), c.expected.size()) << c.name;
    EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + static_cast<long>(c.expected.size())), c.expected) << c.name;
  }
}

const std::string kRegs = "  mov [h44+0], r19\n  mov [h44+4], r21\n";

// The helper's reset runs for a helper object only; the boost request holds off while boost is
// on; boost starts and ends; the partner mark.
TEST(FighterActionLinks, HelperResetBoostAndPartnerMark) {
  const std::string set = "  mov [r2+532], #0x40\n  mov [r2+1532], #5\n";
  const std::string read = "  mov [h44+0], [r2+532]\n  mov [h44+4], [r2+1532]\n";
  check_cases({
      {"not a helper", set + "  mov [r2+528], #0\n  chr_reset_helper r2\n" + read, {0x40, 5}},
      {"a helper", set + "  mov [r2+528], #0x8\n  chr_reset_helper r2\n" + read, {1, 0xFFFFFFFFu}},
      {"the second form", set + "  mov [r2+528], #0x8\n  chr_reset_helper_2 r2\n" + read, {1, 0xFFFFFFFFu}},
      {"request", "  mov [r2+680], #0\n  mov [r2+684], #0\n  chr_request_boost r2\n  mov [h44+0], [r2+684]\n", {1}},
      {"request in boost", "  mov [r2+680], #1\n  mov [r2+684], #0\n  chr_request_boost r2\n  mov [h44+0], [r2+684]\n", {0}},
      {"start", "  mov [r2+680], #0\n  chr_enter_boost r2, 2.5\n  mov [h44+0], [r2+680]\n", {1}},
      {"end", "  mov [r2+680], #1\n  chr_leave_boost r2\n  mov [h44+0], [r2+680]\n", {0}},
      {"partner mark", "  mov [r2+696], #0\n  chr_partner_mark r2\n  mov [h44+0], [r2+696]\n", {1}},
  });
}

// The side-pair flag (battle state +4: 0x1 players 0 and 2, 0x2 players 1 and 3) into r21
// alone; the switch state and the pair's link word and take-over by partner and rule.
TEST(FighterActionLinks, SideFlagsSwitchStateAndLinkWords) {
  const std::string boost = "  mov [r2+680], #1\n  mov [r2+528], #0\n";
  const std::string partner = "  mov [r2+11368], r3\n";
  check_cases({
      {"pair flag, player 0", "  mov [r4+4], #1\n  chr_side_pair_flag r2\n" + kRegs, {kNone, 1}},
      {"pair flag, player 1 with bit 1", "  mov [r4+4], #1\n  chr_side_pair_flag r3\n" + kRegs, {kNone, 0}},
      {"pair flag, player 1 with bit 2", "  mov [r4+4], #2\n  chr_side_pair_flag r3\n" + kRegs, {kNone, 1}},
      {"side flag, player 0", "  mov [r4+4], #4\n  chr_side_flag r2\n" + kRegs, {kNone, 1}},
      {"switch, no fighter", "  chr_tag_switch_state #0\n" + kRegs, {0, 0}},
      {"switch, not in boost", "  mov [r2+680], #0\n  mov [r4+4], #4\n  chr_tag_switch_state r2\n" + kRegs, {0, 0}},
      {"switch, no tag rule", boost + "  mov [r4+4], #0\n  chr_tag_switch_state r2\n" + kRegs,
       {0xFFFFFFFFu, 0xFFFFFFFFu}},
      {"switch, no partner", boost + "  mov [r4+4], #4\n  mov [r2+11368], #0\n  chr_tag_switch_state r2\n" + kRegs, {2, 2}},
      {"switch, partner busy", boost + partner + "  mov [r4+4], #4\n  mov [r3+1512], #0\n  chr_tag_switch_state r2\n" + kRegs,
       {2, 2}},
      {"switch, partner waiting", boost + partner + "  mov [r4+4], #4\n  mov [r3+1512], #19\n  chr_tag_switch_state r2\n" + kRegs,
       {1, 1}},
      {"pair id, no fighter", "  chr_tag_pair_id #0\n" + kRegs, {static_cast<u32>(-192), static_cast<u32>(-192)}},
      {"note, no partner", "  mov [r2+11368], #0\n  chr_partner_note r2, #3, 99\n" + kRegs, {0, 0}},
      {"note, partner", partner + "  mov [r2+24], #0\n  mov [r2+696], #0\n  chr_partner_note r2, #3, 99\n" + kRegs +
                            "  mov [h44+8], [r2+696]\n",
       {1, 1, 0x100003}},
      {"note, tag member", partner + "  mov [r2+24], #0x40000000\n  mov [r2+684], #0\n  chr_partner_note r2, #-2, 99\n" +
                               kRegs + "  mov [h44+8], [r2+684]\n",
       {1, 1, 0x100000 - 2}},
      {"take-over, no partner", "  mov [r2+11368], #0\n  chr_tag_take_over r2, #7\n" + kRegs, {kNone, 0}},
      {"take-over, not a tag member", partner + "  mov [r2+24], #0\n  chr_tag_take_over r2, #7\n" + kRegs, {kNone, 0}},
      {"take-over", partner + "  mov [r2+24], #0x40000000\n  chr_tag_take_over r2, #7\n" + kRegs, {kNone, 1}},
  });
}

// Channel a of the pad takes b (its word) and c (its byte) for a human fighter, or both
// channels a and c (the words) and b and d (the bytes); a computer fighter's pad is left alone.
TEST(FighterActionLinks, PadRequestReachesAHumanPad) {
  const std::string pad = "  mov r10, #" + std::to_string(symbols::sym_PadFeedbackEnable) + "\n  mov [r10+0], #1\n" +
                          "  mov r10, #" + std::to_string(symbols::sym_GamePads) + "\n  mov [r10+84], #0\n" +
                          "  mov [r10+60], #0\n  mov [r2+8], #0\n";
  const std::string read = "  mov [h44+0], [r10+84]\n  mov [h44+4], [r10+60]\n";
  check_cases({
      {"human", pad + "  mov [r2+11108], #0\n  chr_pad_request r2, 1, 40, 200\n" + read, {40u << 16, 200u << 8}},
      {"channel 0", pad + "  mov [r2+11108], #0\n  chr_pad_request r2, 0, -3, 7\n" + read, {0xFFFDu, 7}},
      {"computer", pad + "  mov [r2+11108], #3\n  chr_pad_request r2, 1, 40, 200\n" + read, {0, 0}},
      {"both channels", pad + "  mov [r2+11108], #0\n  chr_pad_feedback r2, 40, 200, -3, 7\n" + read,
       {0xFFFD0028u, 0x07C8u}},
      {"both channels, computer", pad + "  mov [r2+11108], #3\n  chr_pad_feedback r2, 40, 200, -3, 7\n" + read, {0, 0}},
  });
}

u32 next_seed(u32 seed) { return seed * 214013u + 2531011u; }

// The voice by kind draws one of its two voices (none for a muted fighter); the voice by time
// asks for the early, middle or late call by the goal frames, at priority 4, unless a more
// important voice plays.
TEST(FighterActionLinks, VoicesByKindAndByTime) {
  constexpr u32 kSeedWord = 16;  // of the game's maths block
  const std::string seed = "  mov r10, #" + std::to_string(symbols::sym_GameMath) + "\n";
  struct Draw {
    const char* name;
    const char* setup;
    bool draws;
  };
  const Draw draws[] = {
      {"a group", "", true},
      {"a muted fighter", "  mov [r2+528], #0x2004\n", false},
  };
  for (const Draw& d : draws) {
    const std::vector<u32> g = globals_of(seed + d.setup + "  mov [h44+0], [r10+" + std::to_string(kSeedWord) +
                                          "]\n  chr_voice_kind r2, #1\n  mov [h44+4], [r10+" +
                                          std::to_string(kSeedWord) + "]\n");
    EXPECT_EQ(g[1], d.draws ? next_seed(g[0]) : g[0]) << d.name;
  }
  // Call voices 26-28 of a table in fighter 1's spare words.
  const std::string table = "  iadd r10, r3, #96\n  mov [r2+616], r6\n  mov [r6+24], r10\n  mov [r10+104], #0x6101\n"
                            "  mov [r10+108], #0x6102\n  mov [r10+112], #0x6103\n";
  const std::string read = "  chr_voice_time r2\n  mov [h44+0], [r2+11328]\n  mov [h44+4], [r2+11324]\n";
  check_cases({
      {"early", table + "  mov [r2+11324], #99\n  mov [r4+388], #119\n" + read, {0x6102, 4}},
      {"middle from 120", table + "  mov [r2+11324], #99\n  mov [r4+388], #120\n" + read, {0x6101, 4}},
      {"middle to 599", table + "  mov [r2+11324], #99\n  mov [r4+388], #599\n" + read, {0x6101, 4}},
      {"late from 600", table + "  mov [r2+11324], #99\n  mov [r4+388], #600\n" + read, {0x6103, 4}},
      {"a more important voice", table + "  mov [r2+11324], #2\n  mov [r4+388], #600\n" + read, {0, 2}},
  });
}

// While an event runs the rush framing sets fighter 1's words standing for the camera (angle
// +1172, factors +1372 and +1376) and the fighter's +11596 = -1, r21 = 1; turned by +544 bit
// 0x40; nothing without an event or a camera, or with a fighter that keeps the plain camera.
TEST(FighterActionLinks, ClashFaceFramesTheRush) {
  const std::string event = "  mov r10, #" + std::to_string(symbols::sym_GameEventBlock) + "\n  mov [r10+12], #0\n" +
                            "  mov [r10+16], #1\n  mov [r4+4656], r3\n  mov [r3+1172], #5\n  mov [r3+1372], #0\n" +
                            "  mov [r3+1376], #0\n  mov [r2+11596], #0\n";
  const std::string read = "  chr_clash_face r2\n" + kRegs +
                           "  mov [h44+8], [r3+1172]\n  mov [h44+12], [r3+1372]\n  mov [h44+16], [r3+1376]\n"
                           "  mov [h44+20], [r2+11596]\n";
  const u32 one = float_bits(1.0f), none = 0xFFFFFFFFu;
  check_cases({
      {"a clash", event + "  mov [r10+4], #7\n" + read, {kNone, 1, 7281, one, one, none}},
      {"facing the other way", event + "  mov [r10+4], #1\n  mov [r2+544], #0x40\n" + read,
       {kNone, 1, static_cast<u32>(-7281), one, one, none}},
      {"no event", event + "  mov [r10+4], #0\n" + read, {kNone, 0, 5, 0, 0, 0}},
      {"no camera", event + "  mov [r10+4], #7\n  mov [r4+4656], #0\n" + read, {kNone, 0, 5, 0, 0, 0}},
      {"the plain camera", event + "  mov [r10+4], #7\n  mov [r3+16], #77\n" + read, {kNone, 0, 5, 0, 0, 0}},
  });
}

// The inline flags, way and frames: set, extended and removed on the fighter itself (entry 4),
// set on player 1 (its entry 0, fighter 0's player); another way changes nothing.
TEST(FighterActionLinks, TimedStatesByWay) {
  const std::string own = "  mov [h44+0], [r2+11676]\n  mov [h44+4], [r2+11680]\n";
  const std::string given = "  chr_timed_state r2, #-4, 0x9, 0, 300\n";
  check_cases({
      {"set", "  chr_timed_state r2, #-4, 0x8, 0, 300\n" + own, {300, 0x8}},
      {"extended", given + "  chr_timed_state r2, #-4, 0x10, 1, 50\n" + own, {350, 0x19}},
      {"removed", given + "  chr_timed_state r2, #-4, 0x8, 2, 100\n" + own, {200, 0x1}},
      {"another way", "  chr_timed_state r2, #-4, 0x8, 3, 300\n" + own, {0, 0}},
      {"player 1", "  chr_timed_state r2, #1, 0x1000, 0, 60\n  mov [h44+0], [r3+11644]\n  mov [h44+4], [r3+11648]\n"
                   "  mov [h44+8], [r2+11644]\n",
       {60, 0x1000, 0}},
  });
}

// Tasks in fighter 1's spare words: fighter 0's (its header record's current base at r3+252),
// fighter 1's with base 0x1111 and r6's (a holder) with base 0x2222. The script ignores its
// events; fighter 0 runs on the holder's base, else the opponent's, else its own.
TEST(FighterActionLinks, ShareTimeBaseTakesTheOthersProgram) {
  const std::string tasks = "  iadd r10, r3, #96\n  mov [r2+32], r10\n  iadd r11, r3, #160\n  mov [r10+20], r11\n"
                            "  iadd r10, r3, #260\n  mov [r3+32], r10\n  mov [r10+36], #0x1111\n"
                            "  iadd r10, r3, #300\n  mov [r6+32], r10\n  mov [r10+36], #0x2222\n";
  const std::string read = "  chr_share_time_base r2\n  events_off\n  mov [h44+0], r19\n  mov [h44+4], [r3+252]\n";
  check_cases({
      {"the opponent's", tasks + read, {0x10, 0x1111}},
      {"the holder's first", tasks + "  mov [r2+11388], r6\n" + read, {0x10, 0x2222}},
      {"neither", tasks + "  mov [r2+11372], #0\n" + read, {0x10, 0}},
  });
}

}  // namespace
