// Groups 40 and 57 on what the other tests leave out: the forms with inline texts end after
// their text whatever its length, the pack-loading forms on a banked pack, the glyph cache's
// reset, a box's text, inserted block and
// marquee, and the bindings of a live 2D program instance lent to a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts_guest.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace layouts_test {
namespace {

namespace aw = talvok::asset_writer;
namespace symbols = recompiled_game_script_layouts::symbols;

constexpr u32 kSlotCount = 4;

std::vector<kelprun::u8> small_gim() {
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = 4;
  plane.height = 4;
  plane.pixels = {std::vector<kelprun::u8>(4 * 4 * 4, 0xFF)};
  return aw::write_gim({{plane, std::nullopt, {}}});
}

// The same dictionary of pictures named by 3, 4 and 7 characters under names of 7, 8, 11 and
// 12 characters (a dictionary's name ends in ".ttd"), which end a word with their zero or
// need one more word for it, and as "t/named.ttd".
std::string three_picture_pack() {
  const std::vector<kelprun::u8> ttd =
      aw::write_ttd({{"pic", small_gim()}, {"pict", small_gim()}, {"picture", small_gim()}});
  const std::string bytes(ttd.begin(), ttd.end());
  return talvok::disc_writer::write_fpk(
      {{"t/a.ttd", bytes, false}, {"2d/s.ttd", bytes, false}, {"t/abcde.ttd", bytes, false},
       {"t/abcdef.ttd", bytes, false}, {"t/named.ttd", bytes, false}});
}

u32 slot_count(LayoutsGuest& g, u32 id) {
  const u32 slot = g.call(symbols::sym_layouts_slot, {id});
  return slot == 0 ? 0 : g.load(slot + kSlotCount);
}

// Each form runs on a released slot and the marker behind it must run; the slot then holds
// the pack's three pictures. (A name that is in no pack goes to the disc: the booted menu
// scene has those, and the empty name.)
TEST(LayoutTexts, FormsWithATextEndAfterItAndRegisterTheirPack) {
  const std::vector<std::string> lines = {
      "tex_pack_load 3, \"t/a.ttd\"",
      "tex_pack_load 3, \"2d/s.ttd\"",
      "tex_pack_load 3, \"t/abcde.ttd\"",
      "tex_pack_load 3, \"t/abcdef.ttd\"",
      "tex_pack_load_flags 3, 0x200000, \"t/a.ttd\"",
      "tex_pack_load_flags 3, 0x200000, \"2d/s.ttd\"",
      "tex_pack_load_flags 3, 0x200000, \"t/abcde.ttd\"",
      "tex_pack_load_flags 3, 0x200000, \"t/abcdef.ttd\"",
      "tex_pack_load_reg [r2+0], 3",
      "tex_pack_load_reg r3, 3",
      "tex_pack_load_reg_keep [r2+0], 3",
      "tex_image_by_name 7, 0, \"pic\"",
      "tex_image_by_name 7, 1, \"pict\"",
      "tex_image_by_name 7, 2, \"picture\"",
  };
  LayoutsGuest g;
  ASSERT_EQ(g.open_pack(three_picture_pack()), 1u);
  const u32 name = g.put(0x300, "t/abcde.ttd");
  const u32 scratch = g.put(0x200, std::string(16, '\0'));
  g.store(scratch, name);
  // Slot 7's pack of its own: the resource cache shares one dictionary between slots.
  const ScriptRun made = g.run("  tex_pack_load 7, \"t/named.ttd\"");
  ASSERT_TRUE(made.ended) << made.stop_line;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const ScriptRun r = g.run("  tex_pack_release 3\n  mov r3, #" + std::to_string(name) + "\n  " + line +
                                  "\nnext:\n  mov [h44+0], #" + std::to_string(kMarker),
                              1, 4, scratch);
    ASSERT_TRUE(r.ended) << r.stop_line;
    EXPECT_EQ(r.globals[0], kMarker) << "the marker behind it did not run";
    EXPECT_EQ(slot_count(g, line.starts_with("tex_image") ? 7 : 3), 3u);
  }
  const ScriptRun stopped = g.run("  tex_image_by_name 7, 0, \"pi\"");
  ASSERT_FALSE(stopped.ended);
  EXPECT_NE(stopped.stop_line.find("texture slot 7 has no picture pi"), std::string::npos) << stopped.stop_line;
}

TEST(LayoutTexts, TheGlyphCachesResetLeavesOnlyTheEllipsis) {
  LayoutsGuest g;
  const u32 cache = g.glyphs();
  constexpr u32 kEntryBytes = 28, kCount = 1024 * kEntryBytes;
  const u32 text = g.put(0, "ABC");
  const ScriptRun filled = g.run("  word_table_new 4\n  var_set 1, " + std::to_string(text) + "\n  glyph_cache_text 1, text[1]");
  ASSERT_TRUE(filled.ended) << filled.stop_line;
  ASSERT_EQ(g.load(cache + kCount), 3u) << "A, B and C cached";
  const ScriptRun reset = g.run("  glyph_cache_reset");
  ASSERT_TRUE(reset.ended) << reset.stop_line;
  EXPECT_EQ(g.load(cache + kCount), 1u);
  EXPECT_EQ((std::vector<u32>{g.load(cache), g.load(cache + 4), g.load(cache + 8), g.load(cache + 12)}),
            (std::vector<u32>{0x2026, 0, 0, 10})) << "the ellipsis at the atlas's start";
  EXPECT_EQ(g.load(cache + kEntryBytes), 0xFFFFFFFFu) << "the next entry empty";
}

// A message of `units` glyph codes as the script's data: 40 bytes not read, the byte length,
// the units' offset (48), the units.
std::string message(const std::string& label, const std::vector<u32>& units) {
  std::string out = label + ":\n";
  for (int i = 0; i < 10; ++i) out += "  .word 0\n";
  out += "  .word " + std::to_string(2 * units.size()) + "\n  .word 48\n";
  for (std::size_t i = 0; i < units.size(); i += 2) {
    const u32 high = i + 1 < units.size() ? units[i + 1] : 0;
    out += "  .word " + std::to_string(units[i] | high << 16) + "\n";
  }
  return out;
}

TEST(TextBoxes, TextInsertedBlocksAndMarqueesByCommands) {
  LayoutsGuest g;
  g.font();
  const std::string data = "  end_thread\n" + message("main", {37, 38, 39, 40, 41}) + message("inserted", {42, 43});
  const ScriptRun made = g.run("  text_mgr_open\n  box_new #64, 0\n  box_set_text r19, main\n" + data);
  ASSERT_TRUE(made.ended) << made.stop_line;
  std::vector<u32> s = g.box_state(0);
  EXPECT_EQ(s[0], 5u) << "the five codes of the text at the label decoded";
  EXPECT_EQ((std::vector<u32>{s[1], s[2]}), (std::vector<u32>{0, 0})) << "a font of no glyphs: nothing to reveal";

  const ScriptRun inserted = g.run("  box_item #0, #1, #inserted, 1\n" + data);
  ASSERT_TRUE(inserted.ended) << inserted.stop_line;
  s = g.box_state(0);
  EXPECT_GT(s[3], 0u) << "slot 1's block placed behind the main text";
  EXPECT_GT(s[4], 0u);
  const ScriptRun other_selector = g.run("  box_item #0, #1, #inserted, 3\n" + data);
  ASSERT_TRUE(other_selector.ended) << other_selector.stop_line;
  EXPECT_EQ(g.box_state(0), s) << "selector 3 does nothing";
  const ScriptRun removed = g.run("  box_item #0, #1, #0, 2\n" + data);
  ASSERT_TRUE(removed.ended) << removed.stop_line;
  s = g.box_state(0);
  EXPECT_EQ((std::vector<u32>{s[3], s[4]}), (std::vector<u32>{0, 0})) << "selector 2 cleared slot 1";

  const ScriptRun blinking = g.run("  box_blink #0, #9, 0\n  box_blink #0, #1, 1");
  ASSERT_TRUE(blinking.ended) << blinking.stop_line;
  s = g.box_state(0);
  EXPECT_EQ((std::vector<u32>{s[5], s[6], s[7]}), (std::vector<u32>{0x3, 9 / 2, 1}))
      << "both directions on: 9 / 2 along x, 1 / 2 kept at its least, 1, along y";
  const ScriptRun stopped = g.run("  box_blink #0, #0, 0");
  ASSERT_TRUE(stopped.ended) << stopped.stop_line;
  EXPECT_EQ(g.box_state(0)[5], 0x2u) << "a period of 0 turns the first direction off";
}

// A 2D program instance's bindings may be borrowed while it lives, and no longer once ended.
TEST(LayoutCommands, ABorrowedInstanceLendsItsTableUntilItEnds) {
  LayoutsGuest g;
  const u32 base = g.put(0x800, std::string(256, '\0'));
  // The instance's program, assembled (no frame run) and copied to an area of its own.
  const ScriptRun own = g.run("entry:\n  waitf 1000", 0);
  ASSERT_TRUE(own.ended) << own.stop_line;
  const u32 program = g.program();
  for (u32 i = 0; i < 64; ++i) g.store(base + 4 * i, g.load(program + 4 * i));
  const u32 lent = g.instance(base, own.labels.at("entry"));

  ASSERT_NE(lent, 0u);
  const ScriptRun r = g.run(R"(
  word_table_new 4
  bindings_borrow r2
  var_set 0, 42
  bindings_restore
  var_set 0, 1
)", 1, 4, lent);
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ(g.entry(0), 1u) << "the restore came back to the script's own table";
  EXPECT_EQ(g.load(g.load(g.load(lent)) + 0), 42u) << "the instance's own table";
  g.instance(0, 0);
  const ScriptRun ended = g.run("  bindings_borrow r2", 1, 4, lent);
  ASSERT_FALSE(ended.ended);
  EXPECT_NE(ended.stop_line.find("not the bindings of a live script"), std::string::npos) << ended.stop_line;
}

}  // namespace
}  // namespace layouts_test
