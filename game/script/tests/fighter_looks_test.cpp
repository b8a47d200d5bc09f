// Group 74 recompiled on the two test fighters: every row ends where its length says, the
// look words take their values (B = 0: the default), the pulse and the ramp start as they
// should, the stage's tint becomes every fighter's default, a node's matrix address comes
// back, parts are shown by code and mode, the face override arms the node lift, and a fighter
// index past the sixteen or a pack set but 0 and 1 stops.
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

const char* const kLookRows[] = {
    "chr_looks_nop3 r2, #1, #2", "chr_looks_nop7 r2, #1", "chr_looks_default_all", "chr_look_clear_11068 r2",
    "chr_look_set_a r2, #5", "chr_look_set_b r2, #5", "chr_look_set_11064 r2, #5", "chr_look_pulse r2, #5",
    "chr_look_a_preset r2", "chr_look_b_preset r2", "chr_look_set_11076 r2, #5", "chr_look_set_11080 r2, #5",
    "chr_look_set_11096 r2, #5", "chr_look_ramp r2, #5", "chr_looks_nop20 r2", "chr_texpack_register r6, #3, #0, 1",
    "chr_texpack_release #3", "chr_node_matrix r10, r2, #3", "chr_look_set_a_i r2, 5", "chr_look_set_b_i r2, 5",
    "chr_list_add r6, #0", "chr_parts_refresh r2, #0", "chr_parts_preset_on r2, #1, 2", "chr_parts_preset_off r2, #1, 2",
    "chr_face_reset r2", "chr_face_anim_set r2, #-1", "chr_face_anim_step r2", "chr_face_anim_seek r2, #0",
    "chr_face_patterns r2, 1, 0", "chr_layer_attach r2, #0", "chr_parts_show r2, #1, #1, #0x40",
    "chr_face_override r2, 2, 10",
};

TEST(FighterLookForms, EveryRowEndsWhereItsLengthSays) {
  fighter_guest::check_row_lengths({74}, kLookRows);
}

TEST(FighterLookCases, LookWordsTakeTheirValues) {
  const std::vector<u32> g = globals_of(
      "  mov [r2+11040], #0x11223344\n  mov [r2+11052], #0x55\n"
      "  chr_look_set_a r2, #0\n  mov [h44+0], [r2+11044]\n"
      "  chr_look_set_b r2, #7\n  mov [h44+4], [r2+11048]\n"
      "  chr_look_set_b_i r2, 0\n  mov [h44+8], [r2+11048]\n"
      "  chr_look_a_preset r2\n  mov [h44+12], [r2+11044]\n"
      "  chr_look_pulse r2, #-1\n  mov [h44+16], [r2+11068]\n  mov [h44+20], [r2+11072]\n"
      "  chr_look_pulse r2, #4\n  mov [h44+24], [r2+11068]\n  mov [h44+28], [r2+11072]\n  mov [h44+32], [r2+11060]\n"
      "  mov [r2+11092], #9\n  chr_look_ramp r2, #6\n  mov [h44+36], [r2+11092]\n  mov [h44+40], [r2+11100]\n"
      "  chr_look_clear_11068 r2\n  mov [h44+44], [r2+11068]\n"
      "  chr_node_matrix r10, r3, #21\n  mov [h44+48], r10\n  mov [h44+52], [r10+52]\n");
  const std::vector<u32> expected = {0x11223344, 7, 0x11223344, 0x55, 1, 0xFFFFFFFFu, 4, 0, 0, 0, 6, 0};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 12), expected);
  EXPECT_NE(g[12], 0u) << "node 21's matrix";
  EXPECT_EQ(g[13], 0x3E000000u) << "its height: 0.1 x 1.25";
}

// The twelve-value list (in the battle state's command words): zeros stay out, the first
// value is kept twice, the thirteenth does not fit.
TEST(FighterLookCases, ListOfTwelveValues) {
  std::string body = "  iadd r10, r4, #4664\n  chr_list_add r10, #0\n  mov [h44+0], r19\n";
  for (int i = 1; i <= 13; ++i) body += "  chr_list_add r10, #" + std::to_string(10 * i) + "\n";
  body += "  mov [h44+4], r19\n  mov [h44+8], [r10+36]\n  mov [h44+12], [r10+40]\n  mov [h44+16], [r10+84]\n"
          "  mov [h44+20], [r10+88]\n";
  const std::vector<u32> g = globals_of(body);
  const std::vector<u32> expected = {0, 12, 12, 10, 120, 10};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 6), expected);
}

// The face's data reset (no files: nothing loads) draws the wireless mode's fixed blink
// period; an animation starts with the current action, a negative one changes nothing.
TEST(FighterLookCases, FaceResetAndAnimationStart) {
  const std::vector<u32> g = globals_of(
      "  mov [r4+12], #7\n  mov [r2+416], #9\n  chr_face_reset r2\n  mov [h44+0], [r2+436]\n  mov [h44+4], [r2+416]\n"
      "  mov [r2+1512], #33\n  chr_face_anim_set r2, #5\n  mov [h44+8], [r2+416]\n  mov [h44+12], [r2+440]\n"
      "  chr_face_anim_set r2, #-1\n  mov [h44+16], [r2+416]\n  mov [h44+20], [r2+500]\n");
  const std::vector<u32> expected = {120, 0, 5, 33, 5, 0};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 6), expected);
}

// The face patterns by s (the words of the last eye and mouth values: slot id x 65536 + v,
// -1 left alone); without an animation its step has passed the last key.
TEST(FighterLookCases, FacePatternsAndTheAnimationsEnd) {
  const std::string probe = "  mov [h44+0], [r3+444]\n  mov [h44+4], [r3+448]\n";
  const u32 eye = 151u << 16, mouth = 167u << 16;  // fighter 1's slots
  struct Case {
    const char* line;
    u32 eye, mouth;
  };
  const Case cases[] = {
      {"chr_face_patterns r3, 1, 3", 0xFFFFFFFFu, mouth + 3},
      {"chr_face_patterns r3, 0, 2", eye + 2, 0xFFFFFFFFu},
      {"chr_face_patterns r3, 5, 4", eye + 5, mouth + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<u32> g = globals_of("  " + std::string(c.line) + "\n" + probe);
    EXPECT_EQ(g[0], c.eye);
    EXPECT_EQ(g[1], c.mouth);
  }
  const std::vector<u32> step = globals_of("  chr_face_anim_step r2\n  mov [h44+0], r19\n  mov [h44+4], r21\n");
  EXPECT_EQ(step[0], 1u);
  EXPECT_EQ(step[1], 1u);
}

// The stage object (r6) becomes current: its tint is every fighter's default.
TEST(FighterLookCases, StageTintIsEveryonesDefault) {
  const std::vector<u32> g = globals_of(
      "  mov [r6+180], #0xAABBCCDD\n  mov [r4+52], r6\n  chr_looks_default_all\n"
      "  mov [h44+0], [r2+11040]\n  mov [h44+4], [r3+11040]\n  mov [r4+52], #0\n");
  EXPECT_EQ(g[0], 0xAABBCCDDu);
  EXPECT_EQ(g[1], 0xAABBCCDDu);
}

// Three parts of fighter 0's model in r6: code 2 and code 3 of class 0x40, code 2 of class
// 0x80 (flag 0x1 hidden). Mode 1 shows the code's parts of the mask alone; another mode hides
// the mask's other parts as well; B and C count by their low halves.
TEST(FighterLookCases, PartsShownByCodeAndMode) {
  const auto parts = [](u32 a, u32 b, u32 c) {
    return "  mov r10, [r2+88]\n  mov [r10+548], #3\n  mov [r10+808], r6\n  mov [r6+0], #" + std::to_string(a) +
           "\n  mov [r6+4], #2\n  mov [r6+20], #" + std::to_string(b) + "\n  mov [r6+24], #3\n  mov [r6+40], #" +
           std::to_string(c) + "\n  mov [r6+44], #2\n";
  };
  const std::string read = "  mov [h44+0], [r6+0]\n  mov [h44+4], [r6+20]\n  mov [h44+8], [r6+40]\n";
  struct Case {
    const char* name;
    std::string body;
    std::vector<u32> flags;
  };
  const Case cases[] = {
      {"mode 1 from hidden", parts(0x41, 0x41, 0x81) + "  chr_parts_show r2, #0x10002, #0x10001, #0x40\n" + read,
       {0x40, 0x41, 0x81}},
      {"mode 0 from shown", parts(0x40, 0x40, 0x80) + "  chr_parts_show r2, #2, #0, #0x40\n" + read, {0x40, 0x41, 0x80}},
      {"mode 0, both classes", parts(0x41, 0x40, 0x80) + "  chr_parts_show r2, #2, #0, #0xC0\n" + read,
       {0x40, 0x41, 0x80}},
  };
  for (const Case& c : cases) {
    const std::vector<u32> g = globals_of(c.body);
    EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 3), c.flags) << c.name;
  }
}

// The face node's lift armed with the height and frames, unless +552 bit 0x1 holds it.
TEST(FighterLookCases, FaceOverrideArmsTheLift) {
  const std::string read = "  chr_face_override r2, -2, 10\n  mov [h44+0], [r2+460]\n  mov [h44+4], [r2+452]\n"
                           "  mov [h44+8], [r2+456]\n";
  std::vector<u32> g = globals_of("  mov [r2+460], #0\n" + read);
  EXPECT_EQ(g[0] & 0xFF, 1u);
  EXPECT_EQ(as_float(g[1]), -2.0f);
  EXPECT_EQ(g[2], 10u);
  g = globals_of("  mov [r2+460], #0\n  mov [r2+452], #0\n  mov [r2+552], #1\n" + read);
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 3), (std::vector<u32>{0, 0, 0})) << "held";
}

TEST(FighterLookFaults, StopTheGame) {
  fighter_guest::check_faults({
      {"chr_texpack_release #16", "outside the sixteen"},
      {"chr_texpack_release #-1", "outside the sixteen"},
      {"chr_texpack_register r6, #16, #0, 0", "outside the sixteen"},
      {"chr_texpack_register r6, #1, #0, 2", "set unknown"},
      {"chr_look_set_a #0, #1", "null object"},
      {"chr_list_add #0, #1", "null object"},
      {"chr_face_reset #0", "null object"},
      {"chr_parts_show #0, #1, #1, #0x40", "null object"},
      {"chr_face_override #0, 1, 1", "null object"},
  }, 74);
}

}  // namespace
