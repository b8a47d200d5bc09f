// Groups 43-49 and 57 recompiled: every form of the layout groups ends where its length says,
// each part setter changes exactly its fields, the part queries' edge cases, the tracks'
// conversions, the text manager's boxes and relocations, and the faults the groups stop on.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layouts_guest.h"

namespace layouts_test {
namespace {

// Splits the forms file into rows of cells, of which the tests use the name, the group and, in the
// fourth, one letter for each operand item. It reads the file directly, apart from the assembler's
// own parse, so that the tests can list the forms.
std::vector<std::vector<std::string>> form_rows() {
  std::ifstream in(COMMAND_FORMS);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    // Reading cells up to a comma yields nothing behind a trailing one, so a form without operands
    // gives three cells. The empty fourth keeps row[3] valid.
    if (fields.size() == 3) fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

// The shared array's code by form: one whose length is the form's.
std::string shared_code(const std::string& name) {
  // The digit in a name is the number of operands after the code, and the code must agree with it.
  // No array exists in the test of all forms, so codes 2, 3 and 6 merely advance by their length
  // and index 0 is no fault.
  if (name == "shared_op") return "1";
  if (name == "shared_op2") return "2";
  if (name == "shared_op3") return "6";
  return "3";
}

// One instruction of the form with harmless operands: part, axis, corner and box 0; operands
// in registers or in the zeroed scratch words behind r2 (group 51's first operand holds the
// scratch's own address).
std::string instruction(const std::vector<std::string>& row, bool in_registers) {
  const std::string& name = row[0];
  const int group = std::stoi(row[1]);
  std::string out = "  " + name;
  std::string sep = " ";
  for (const char item : row[3]) {
    std::string operand;
    // A letter can stand for more than one operand: '2' writes two, already joined by a comma. A
    // jump target 'p' is the label right behind the instruction, so a branch reaches the marker
    // whether it jumps or not. Group 51 gets r2 or the word at [r2+0], and both hold the address
    // of the scratch, because its first operand is followed as a pointer.
    switch (item) {
      case 'h': operand = group == 42 ? shared_code(name) : "0"; break;
      case 'w': operand = "0"; break;
      case 'f': operand = "1.0"; break;
      case 'p': operand = "next"; break;
      case '1': operand = group == 51 ? (in_registers ? "r2" : "[r2+0]") : (in_registers ? "r10" : "[r2+12]"); break;
      case '2': operand = in_registers ? "r10, r11" : "[r2+12], [r2+16]"; break;
      case 'o': operand = in_registers ? "r12" : "[r2+16]"; break;
      default: operand = "\"\""; break;
    }
    out += sep + operand;
    sep = ", ";
  }
  return out;
}

// Each form is followed at once by a store of the marker. If a handler advanced by too little or
// too much, the machine would go on in the middle of an instruction or skip the store, and the
// marker would be missing.
TEST(LayoutForms, EveryFormEndsWhereItsLengthSays) {
  // Forms that load packs or fonts from the disc or stop the game by design.
  const std::set<std::string> skipped = {
      "tex_pack_load", "tex_pack_load_reg", "tex_pack_load_reg_keep", "tex_pack_load_flags", "tex_image_by_name",
      "bindings_borrow", "font_texture_init", "font_texture_release", "glyph_cache_reset", "glyph_cache_data_text",
      "glyph_cache_text", "text_font_load", "text_font_release"};
  const std::set<int> groups = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 57};
  LayoutsGuest g;
  const u32 scratch = g.put(0x200, std::string(64, '\0'));
  u32 checked = 0;
  // The first pass keeps operands in memory and the second in registers, so both ways of
  // addressing are covered for each form.
  for (const bool in_registers : {false, true}) {
    for (const auto& row : form_rows()) {
      if (groups.count(std::stoi(row[1])) == 0 || skipped.count(row[0]) != 0) continue;
      // Renewed before each form, since the one before may have written over this word, and group
      // 51 needs the address in it.
      g.store(scratch, scratch);
      const std::string line = instruction(row, in_registers);
      SCOPED_TRACE(line);
      // The set-up gives the forms what they work on: two parts, a table that reaches entry 240
      // for the shared array's result, and an open text manager for the box commands.
      const ScriptRun r = g.run("  layout_new 2\n  word_table_new 241\n  text_mgr_open\n" + line +
                                    "\nnext:\n  mov [h44+0], #" + std::to_string(kMarker),
                                1, 4, scratch);
      ASSERT_TRUE(r.ended) << r.stop_line;
      EXPECT_EQ(r.globals[0], kMarker) << "the marker behind it did not run";
      ++checked;
    }
  }
  // Guards against an empty or misread forms file, with which the loop would pass without testing
  // anything. The bound is more than 190 forms in each of the two passes.
  EXPECT_GT(checked, 2 * 190u);
}

// The part's words that differ from a freshly reset part's, by byte offset.
std::set<u32> changed_offsets(const std::vector<u32>& part, const std::vector<u32>& fresh) {
  // Both vectors hold the 236 words of a 944-byte part, and a changed word is named by its byte
  // offset, so word 11 is reported as 44.
  std::set<u32> out;
  for (u32 i = 0; i < part.size(); ++i) {
    if (part[i] != fresh[i]) out.insert(4 * i);
  }
  return out;
}

// The byte offsets of consecutive words: span(52, 8) is 52, 56 and so on to 80, the eight texture
// coordinates of a part.
std::set<u32> span(u32 first, u32 words) {
  std::set<u32> out;
  for (u32 i = 0; i < words; ++i) out.insert(first + 4 * i);
  return out;
}

std::set<u32> with(std::set<u32> a, const std::set<u32>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Each body changes part 1 of a new two-part layout, and part 0 serves as the fresh one to compare
// with. A body may therefore name part 0, as the link does, but must not change it.
TEST(LayoutParts, EachSetterChangesExactlyItsFields) {
  struct Case {
    std::string body;
    std::set<u32> offsets;
  };
  const std::set<u32> flags = {0};
  // Offset 0 is the flags word, which many setters also touch to mark the part changed; even the
  // query part_has_image does. User integers start at 776, so number 3 is at 776 + 12 = 788, and
  // user floats start at 840, so number 2 is at 848. Numbers 16 and 22 are the first past their
  // arrays and change nothing: they would fall on 840, the first float, and on 928, the word with
  // commands of its own.
  const std::vector<Case> cases = {
      {"part_set_image 1, 7", {0, 4}},
      {"part_set_mode 1, 3", {0, 16}},
      {"part_set_layer 1, 5", {0, 12}},
      {"part_link_part 1, 0, 1", {0, 32, 36}},
      {"part_unlink 1", flags},
      {"part_set_place_bits 1, 0xFF, 0x0C", {0, 20}},
      {"part_set_flags 1, 0x10", flags},
      {"part_clear_flags 1, 0x10", flags},
      {"part_set_word928 1, 9", {928}},
      {"part_add_word928 1, 2", {928}},
      {"part_set_user_int 1, 3, 5", {788}},
      {"part_set_user_int 1, 16, 5", {}},
      {"part_set_user_float 1, 2, 1.5", {848}},
      {"part_set_user_float 1, 22, 1.5", {}},
      {"part_set_word28 1, 5", {28}},
      {"part_set_link_word 1, 9", {768}},
      {"part_set_link_data 1, 4", {768}},
      {"part_link_object [r2+0], [r2+0], 1, 0x10", {0, 32, 36, 768}},
      {"part_link_bone [r2+0], [r2+4], 1, 0x10", {0, 32, 36, 768}},
      {"part_set_uv [r2+0], [r2+0], 1, 0.25, 0.5, 0.75, 1.0", with(flags, span(52, 8))},
      {"part_set_size [r2+0], [r2+0], 1, 10, 20", {0, 44, 48}},
      {"part_set_corners 1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0", with(flags, span(52, 8))},
      {"kind_set 1, 13", {0, 24, 40}},
      {"part_has_image 1", flags},
  };
  LayoutsGuest g;
  const u32 scratch = g.put(0x200, std::string(16, '\0'));
  // The object and bone operands are made nonzero, so that the link word at 768 differs from that
  // of a fresh part.
  g.store(scratch, 0x1234);
  g.store(scratch + 4, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // Run without the layout's step, which could change further words and blur what the setter
    // itself did.
    const ScriptRun r = g.run("  layout_new 2\n  " + c.body, 1, 4, scratch, true);
    ASSERT_TRUE(r.ended) << r.stop_line;
    EXPECT_EQ(changed_offsets(g.part_words(1), g.part_words(0)), c.offsets);
  }
}

TEST(LayoutParts, SetupQueriesAndRanges) {
  LayoutsGuest g;
  // Flags are read back after each step because the queries change them too. The range 3 to 2 is
  // empty, so part 3 keeps picture 9. Results are taken from r19 in most places and from r21 in
  // one, as both carry them.
  const ScriptRun r = g.run(R"(
  layout_new 4
  part_setup 0, -1, 0, 3, 0
  part_get_flags 0
  mov [h44+0], r19
  part_setup 1, 5, 0, 3, 2
  part_get_flags 1
  mov [h44+4], r21
  part_reset 2
  part_has_image 2
  mov [h44+8], r19
  part_get_flags 2
  mov [h44+12], r19
  part_has_image 1
  mov [h44+16], r19
  part_set_image 3, 9
  parts_reset_range 3, 2
  part_get_image 3
  mov [h44+20], r19
  part_address 2
  mov [h44+24], r19
  part_matrix_address 2
  mov [h44+28], r19
)", 1, 8);
  ASSERT_TRUE(r.ended) << r.stop_line;
  const std::vector<u32>& v = r.globals;
  EXPECT_EQ(v[0], 0x402u) << "set up marks the part changed, and so live, with the flags given";
  EXPECT_NE(v[1] & 0x2, 0u);
  EXPECT_EQ(v[2], 0u) << "a reset part has no picture";
  EXPECT_EQ(v[3], 0x402u) << "the query still marks it changed";
  EXPECT_EQ(v[4], 1u);
  EXPECT_EQ(v[5], 9u) << "first above last resets nothing";
  EXPECT_EQ(v[6], g.part(2));
  // The part's matrix lies 704 bytes into the part.
  EXPECT_EQ(v[7], g.part(2) + 704);
  const std::vector<u32> p0 = g.part_words(0);
  // Words 11 to 20 are bytes 44 to 83: width and height, then u and v of four corners in the order
  // (0,0), (0,1), (1,0), (1,1). Corners 0 and 1 thus share the left edge, and corners 0 and 2 the
  // top.
  EXPECT_EQ((std::vector<u32>(p0.begin() + 11, p0.begin() + 21)),
            (std::vector<u32>{bits(-1), bits(-1), 0, 0, 0, bits(1), bits(1), 0, bits(1), bits(1)}))
      << "size -1 x -1, the full picture";
}

TEST(LayoutParts, RangeCopiesOverlapAsAMoveAndEdgesCopyByNumber) {
  LayoutsGuest g;
  // Source parts 0 to 2 and target parts 1 to 3 overlap. A plain copy from the front would spread
  // picture 10 over all of them; a move gives 10, 11, 12. The corners are set after the copy, so
  // they do not take part in it.
  const ScriptRun r = g.run(R"(
  layout_new 4
  part_set_image 0, 10
  part_set_image 1, 11
  part_set_image 2, 12
  parts_copy_range 1, 0, 3
  part_set_corners 2, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5
  part_copy_uv_edge 0, 2, 4
)");
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ(g.load(g.part(1) + 4), 10u);
  EXPECT_EQ(g.load(g.part(2) + 4), 11u);
  EXPECT_EQ(g.load(g.part(3) + 4), 12u);
  std::vector<float> uv;
  for (u32 i = 0; i < 8; ++i) uv.push_back(real(g.load(g.part(0) + 52 + 4 * i)));
  // With edge 4 all four edges are copied, each from one corner. Part 2 has corner 0 at (0.5,
  // 1.5), corner 1 at (2.5, 3.5) and corner 2 at (4.5, 5.5), so part 0 becomes an upright
  // rectangle from (0.5, 1.5) to (4.5, 3.5), and corner 3 of the source is not used.
  EXPECT_EQ(uv, (std::vector<float>{0.5f, 1.5f, 0.5f, 3.5f, 4.5f, 1.5f, 4.5f, 3.5f}))
      << "u of corners 0 and 1 from corner 0, v of 0 and 2 from 0, u of 2 and 3 from 2, v of 1 and 3 from 1";
}

TEST(LayoutParts, PictureRectanglesComeFromThePicturesSize) {
  LayoutsGuest g;
  const u32 scratch = g.put(0x200, std::string(16, '\0'));
  // A run of its own, because the slot must exist before the test can write the picture sizes into
  // it, and the second script needs those sizes.
  const ScriptRun made = g.run("  tex_slot_register [r2+0], 9, 2", 1, 4, scratch);
  ASSERT_TRUE(made.ended) << made.stop_line;
  // The slot's entries: the first 100 x 50, the second of no size.
  const u32 slot = g.call(recompiled_game_script_layouts::symbols::sym_layouts_slot, {9});
  ASSERT_NE(slot, 0u);
  // The slot's third word points to its entries. The first entry's width and height are floats at
  // +4 and +8; the second entry is left without a size.
  const u32 images = g.load(slot + 8);
  g.store(images + 4, bits(100.0f));
  g.store(images + 8, bits(50.0f));
  // A picture number has the slot in its upper half and the entry in its lower, so 0x90001 is
  // entry 1 of slot 9. Each edge is cut to a whole pixel before the subtraction: left is 0.126 x
  // 100 = 12.6, so 12, and the width is 75 - 12 = 63, where 75 - 12.6 would have given 62. Part 1
  // is asked while it has no picture yet and gives 0.
  const ScriptRun r = g.run(R"(
  layout_new 3
  part_setup 0, 0x90000, 0, 0, 2
  part_set_uv [r2+0], [r2+0], 0, 0.126, 0.25, 0.75, 0.5
  part_image_rect 0, 0
  mov [h44+0], r19
  part_image_rect 0, 1
  mov [h44+4], r19
  part_image_rect 0, 2
  mov [h44+8], r19
  part_image_rect 0, 3
  mov [h44+12], r21
  part_image_rect 1, 2
  mov [h44+16], r19
  part_setup 1, 0x90000, 0, 0, 2
  part_set_uv_pixels [r2+0], [r2+0], 1, 10, 5, 50, 25
  part_setup 2, 0x90001, 0, 0, 2
  part_set_uv_pixels [r2+0], [r2+0], 2, 10, 5, 50, 25
)", 1, 8, scratch);
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ((std::vector<u32>(r.globals.begin(), r.globals.begin() + 5)), (std::vector<u32>{12, 12, 63, 13, 0}))
      << "left 12, top 12, width 75 - 12, height 25 - 12; no picture: 0";
  // Pixels divided by the size: 10 / 100 and 5 / 50 are both 0.1. Offset 76 is u of corner 3, the
  // right edge, 50 / 100 = 0.5.
  EXPECT_EQ(real(g.load(g.part(1) + 52)), 0.1f);
  EXPECT_EQ(real(g.load(g.part(1) + 56)), 0.1f);
  EXPECT_EQ(real(g.load(g.part(1) + 76)), 0.5f);
  EXPECT_EQ(real(g.load(g.part(2) + 76)), 1.0f) << "a picture of no size leaves the coordinates";
}

TEST(LayoutTracks, ConversionsAndReadBack) {
  struct Case {
    std::string name, body;
    u32 offset;
    std::vector<u32> words;
  };
  // Times are stored in frames x 256, so 4 frames are 1024. Percentages become factors, 50 to 0.5.
  // An arc stores its start relative to the centre, 15 - 10 = 5 and 30 - 20 = 10, and the angle of
  // one step, 90 / 4 = 22.5. The position tracks of the three axes are 44 bytes apart from 132,
  // the corners' colour tracks 40 bytes apart from 540. In a colour red is the lowest byte, so 1,
  // 2, 3, 4 gives 0x04030201.
  const std::vector<Case> cases = {
      {"a speed word 2.75 gives 2", "pos_speed 0, 0, -1, 2.75", 132 + 32, {bits(2.0f)}},
      {"endless speed", "pos_speed 0, 1, -1, 2.75", 176, {0x80, 0, static_cast<u32>(-1)}},
      {"a decay factor below 1 gives 0", "pos_decay 0, 0, 3, 0.9, 10", 132 + 40, {0}},
      {"a tween in frames x 256", "pos_tween 0, 0, 50, 4", 132, {2, 0, 1024}},
      {"a delay in frames x 256", "pos_delay 0, 2, 3", 220 + 12, {768}},
      {"orbit_arc with n = 0 places only", "orbit_arc 0, 10, 20, 15, 30, 90, 0", 84,
       {0, bits(10.0f), bits(20.0f), bits(5.0f), bits(10.0f), 0, 0, 0, 0, 0}},
      {"orbit_arc", "orbit_arc 0, 10, 20, 15, 30, 90, 4", 84,
       {1, bits(10.0f), bits(20.0f), bits(5.0f), bits(10.0f), bits(22.5f), bits(1.0f), bits(1.0f), 0, 4}},
      {"orbit_arc_scaled", "orbit_arc_scaled 0, 0, 0, 4, 0, 90, 3, 1, 50, 200", 84,
       {1, 0, 0, bits(4.0f), 0, bits(30.0f), bits(0.5f), bits(2.0f), 1, 4}},
      {"orbit_ramp", "orbit_ramp 0, 0, 0, 4, 0, 6, 10, 500, 1500, 100, 100", 84,
       {2, 0, 0, bits(4.0f), 0, bits(6.0f), bits(1.0f), bits(1.0f), 0, 10, bits(500.0f), bits(1500.0f)}},
      {"scale_set", "scale_set 0, 1, 150", 264 + 32 + 24, {bits(150.0f)}},
      {"rot_spin_count keeps its count", "rot_spin_count 0, 0, 5, 7", 360, {0x80000080u, 0, bits(5.0f)}},
      {"shake decay 100 is a factor of 1", "shake_pos 0, 1, 8, 0, 4096, 100", 444 + 32,
       {2, 0, bits(8.0f), 0, bits(4096.0f), bits(1.0f), bits(8.0f), 0}},
      {"shake decay 90 is 0.9", "shake_scale 0, 0, 8, 0, 4096, 90", 444 + 20, {bits(0.9f)}},
      {"alpha_fade keeps RGB", "color_set 0, 0, 0x11223344\n alpha_fade 0, 0, 10, 0x80, 2", 540,
       {2, 0, 2560, 512, 0, 0, 256, 0x11223344, 0x80223344, 0x11223344}},
      {"color_set_rgba", "color_set_rgba 0, 1, 1, 2, 3, 4", 580 + 36, {0x04030201}},
      {"color_tween", "color_tween 0, 3, 16, 240, 8, 0xFF00FF00, 2", 540 + 120,
       {2, 0, 2048, 512, 0, 16, 240, 0xFFFFFFFF, 0xFF00FF00}},
      {"kind_text13", "kind_text13 0, 64", 776, {0, 0, 0, 0, 1}},
  };
  LayoutsGuest g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No layout step runs, so the words read are those the command stored, before a track has
    // moved on.
    const ScriptRun r = g.run("  layout_new 1\n  " + c.body, 1, 4, 0, true);
    ASSERT_TRUE(r.ended) << r.stop_line;
    std::vector<u32> got;
    for (u32 i = 0; i < c.words.size(); ++i) got.push_back(g.load(g.part(0) + c.offset + 4 * i));
    std::vector<u32> want = c.words;
    // The text operand becomes an address, 64 bytes into the loaded program. That base comes from
    // the guest, so the constant table cannot hold it and the word is filled in here.
    if (c.name == "kind_text13") want[0] = g.program() + 64;  // the text's address
    EXPECT_EQ(got, want);
  }
}

// The position is kept as a float, and the table receives it as a signed integer. Here text[2]
// names the entry to write, not a value to read.
TEST(LayoutTracks, PosGetTruncatesIntoTheTable) {
  LayoutsGuest g;
  const ScriptRun r = g.run("  layout_new 1\n  word_table_new 4\n  pos_set 0, 1, -7\n  pos_get 0, 1, text[2]");
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ(g.entry(2), static_cast<u32>(-7));
}

// A script-driven layout and the same operations called directly agree byte for byte after
// 40 frames of the layout step.
TEST(LayoutTracks, AScriptDrivenLayoutEqualsDirectCalls) {
  LayoutsGuest g;
  // The parts are chosen to mix tracks: tweens, a spin, a curve, a colour change, a shake, a link
  // from part 2 to part 0 and an orbit. The final wait is longer than the 40 frames, so the thread
  // is still waiting when the run stops counting.
  const ScriptRun r = g.run(R"(
  layout_new 4
  part_setup 0, -1, 0, 3, 2
  part_setup 1, -1, 0, 3, 2
  part_setup 2, -1, 0, 4, 2
  pos_set 0, 0, 100
  pos_tween 0, 1, 200, 30
  scale_tween_out 0, 0, 50, 20
  rot_spin 1, 2, 6
  pos_curve 1, 0, 40, 80, 25
  color_tween 1, 0, 0, 256, 30, 0x80FF0000, 5
  shake_pos 2, 1, 8, 0, 4096, 90
  part_link_part 2, 0, 1
  orbit_arc 3, 240, 136, 300, 136, 360, 36
  part_set_flags 3, 2
  waitf 60
)", 40);
  ASSERT_TRUE(r.ended) << r.stop_line;
  // Taken before the direct call, so that it names the layout the script made.
  const u32 scripted = g.layout();
  const u32 direct = g.call(recompiled_game_script_layouts::symbols::sym_layouts_direct, {40});
  ASSERT_NE(direct, 0u);
  for (u32 k = 0; k < 4; ++k) {
    SCOPED_TRACE("part " + std::to_string(k));
    // Compares a word at a time and asserts, so the first difference stops the test with its byte
    // offset instead of a flood of later ones.
    for (u32 at = 0; at < kPartBytes; at += 4) {
      ASSERT_EQ(g.load(scripted + kLayoutHeader + kPartBytes * k + at), g.load(direct + kLayoutHeader + kPartBytes * k + at))
          << "byte " << at;
    }
  }
}

// Two-word entries take the address over their offset, three-word entries in their third
// word; a second relocation adds the program's base again.
TEST(TextBoxes, RelocationIsInPlaceAndAddsTheBaseEachTime) {
  LayoutsGuest g;
  // r3 gives the number of entries, not words. The data follows the end of the thread and is
  // changed where it lies, inside the loaded program.
  const ScriptRun r = g.run(R"(
  mov r3, #2
  text_table_relocate2 r3, pairs
  text_table_relocate3 r3, triples
  mov r3, #1
  text_table_relocate2 r3, twice
  text_table_relocate2 r3, twice
  end_thread
pairs:
  .word 1
  .word 0x40
  .word 2
  .word 0x80
triples:
  .word 1
  .word 0x44
  .word 0
  .word 2
  .word 0x84
  .word 0
twice:
  .word 1
  .word 0x10
)");
  ASSERT_TRUE(r.ended) << r.stop_line;
  const u32 base = g.program();
  // Labels are offsets in the program, so the guest's base is added to find the words after the
  // run.
  const auto word = [&](const std::string& label, u32 i) { return g.load(base + r.labels.at(label) + 4 * i); };
  EXPECT_EQ((std::vector<u32>{word("pairs", 0), word("pairs", 1), word("pairs", 2), word("pairs", 3)}),
            (std::vector<u32>{1, base + 0x40, 2, base + 0x80}));
  // The middle word of a three-word entry keeps its offset, 0x44, and the third receives base +
  // 0x44, which is why a second pass would not add the base twice to such an entry.
  EXPECT_EQ((std::vector<u32>{word("triples", 1), word("triples", 2), word("triples", 4), word("triples", 5)}),
            (std::vector<u32>{0x44, base + 0x44, 0x84, base + 0x84}));
  EXPECT_EQ(word("twice", 1), 2 * base + 0x10);
}

TEST(TextBoxes, BoxesOfTheManagerAndTheirProperties) {
  LayoutsGuest g;
  g.font();
  const u32 scratch = g.put(0x200, std::string(32, '\0'));
  g.store(scratch + 0, 7);    // selector 7 reads property 0
  g.store(scratch + 4, 300);  // a width to write
  // The box number is copied from r19 to r4, since later commands may put results of their own in
  // r19. Selector 1 writes the 300 at +4 and selector 7 reads it back to +8; for the integer
  // property, selector 3 writes and selector 2 reads into +12. The fade, line spacing, flag and
  // anchor commands are checked just for running through without a stop.
  const ScriptRun r = g.run(R"(
  layout_new 2
  text_mgr_open
  mov r3, #40
  box_new r3, 0
  mov r4, r19
  mov [h44+0], r19
  box_float_prop r4, [r2+4], 1
  box_float_prop r4, [r2+8], 7
  box_int_prop r4, [r2+4], 3
  box_int_prop r4, [r2+12], 2
  mov r5, #9
  box_float_prop r5, [r2+16], 0
  box_fade r4, [r2+20], 0x80FFFFFF, 0
  box_set_line_spacing r4, [r2+24]
  box_flag_set r4
  box_set_anchor r4, [r2+28]
)", 1, 4, scratch);
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ(r.globals[0], 0u) << "the first box";
  EXPECT_EQ(g.load(scratch + 8), 300u) << "selector 7 read the width";
  EXPECT_EQ(g.load(scratch + 12), 300u) << "the count along y";
  // A number that names no box is no fault here: the command answers -1 in its operand.
  EXPECT_EQ(g.load(scratch + 16), static_cast<u32>(-1)) << "no box 9";
}

// The duration is given in seconds and becomes 30 frames for each: 2 seconds are 60 frames, stored
// as 60 x 256 = 15360. The fade runs on part 0 of the text manager's own layout, not on a layout
// of the script, so the test asks the guest for that part.
TEST(TextBoxes, AFadeOfTwoSecondsRunsSixtyFramesOnCornerZero) {
  LayoutsGuest g;
  g.font();
  const u32 scratch = g.put(0x200, std::string(16, '\0'));
  g.store(scratch + 0, 2);
  const ScriptRun r = g.run(R"(
  text_mgr_open
  mov r3, #40
  box_new r3, 0
  mov r4, r19
  box_fade r4, [r2+0], 0x80112233, 0
)", 1, 4, scratch);
  ASSERT_TRUE(r.ended) << r.stop_line;
  const u32 own = g.txt_part(0);
  // 0 means that there is no such part; reading on would take words from low addresses unrelated
  // to the box.
  ASSERT_NE(own, 0u);
  EXPECT_EQ(g.load(own + 540), 2u) << "corner 0 tweens";
  EXPECT_EQ(g.load(own + 540 + 8), 60u * 256) << "over 60 frames";
  // The word at +32 of the colour track is the colour the fade ends on.
  EXPECT_EQ(g.load(own + 540 + 32), 0x80112233u);
}

TEST(LayoutParts, FaultsStopTheGame) {
  struct Case {
    std::string name, body, line;
  };
  // The layout has parts 0 and 1, so a copy of 2 parts to part 1 would end at part 2. 0x40000000 +
  // 0x40000000 is 0x80000000, negative as a signed 32-bit sum, so the range check has to be made
  // in 64 bits. A count of 0x10000000 two-word entries would cover 0x80000000 bytes. Raw words
  // have the group in the low byte and the sub-command above it: 0x0000342B is group 43, sub 52.
  const std::vector<Case> cases = {
      {"a part past the layout", "part_set_image 2, 5", "part outside the layout"},
      {"a negative part", "part_set_image -1, 5", "part outside the layout"},
      {"a copy source past the layout", "part_copy 0, 2", "part outside the layout"},
      {"a range copy past the end", "parts_copy_range 1, 0, 2", "parts outside the layout"},
      {"a range copy of a negative count", "parts_copy_range 0, 1, -1", "parts outside the layout"},
      {"a range copy far past in 64 bits", "parts_copy_range 0x40000000, 0, 0x40000000", "parts outside the layout"},
      {"a reset range past the end", "parts_reset_range 0, 2", "parts outside the layout"},
      {"a flags range from below 0", "parts_flags_range -1, 0, 1, 0", "parts outside the layout"},
      {"a track kind past 2", "part_track_busy 0, 3, 0", "unknown track kind"},
      {"a picture measure past 3", "part_image_rect 0, 4", "unknown picture measure"},
      {"a texture edge past 4", "part_copy_uv_edge 0, 1, 5", "unknown texture edge"},
      {"a track on a part past the layout", "pos_set 2, 0, 1", "part outside the layout"},
      {"a text box on a part past the layout", "box_attach_part [h44+0], [h44+0], 5, 0", "part outside the layout"},
      {"a relocation past user memory", "mov r3, #0x10000000\n text_table_relocate2 r3, 0", "range outside user memory"},
      {"a result entry past the table", "pos_get 0, 0, 300", "entry outside the text table"},
      {"group 43 sub 0x2B", ".word 0x00002B2B", "group 43 sub 43 at +"},
      {"group 43 sub 0x34", ".word 0x0000342B", "group 43 sub 52 at +"},
      {"group 44 sub 0x1D", ".word 0x00001D2C", "group 44 sub 29 at +"},
      {"group 45 sub 0x0C", ".word 0x00000C2D", "group 45 sub 12 at +"},
      {"group 46 sub 0x0F", ".word 0x00000F2E", "group 46 sub 15 at +"},
      {"group 47 sub 7", ".word 0x0000072F", "group 47 sub 7 at +"},
      {"group 48 sub 6", ".word 0x00000630", "group 48 sub 6 at +"},
      {"group 49 sub 0x0B", ".word 0x00000B31", "group 49 sub 11 at +"},
      {"group 57 sub 0x20", ".word 0x00002039", "group 57 sub 32 at +"},
      {"group 57 sub 0x22", ".word 0x00002239", "group 57 sub 34 at +"},
      {"group 57 sub 0x27", ".word 0x00002739", "group 57 sub 39 at +"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new machine, as the one before has stopped.
    LayoutsGuest g;
    // The layout and the table are made first, so that a stop comes from the value under test and
    // not from a missing layout or table.
    const ScriptRun r = g.run("  layout_new 2\n  word_table_new 4\n  " + c.body);
    ASSERT_FALSE(r.ended);
    EXPECT_NE(r.stop_line.find(c.line), std::string::npos) << r.stop_line;
  }
}

}  // namespace
}  // namespace layouts_test
