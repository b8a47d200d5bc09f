// Groups 40-42 and 51 (a 2D script's layout, text table and shared words) recompiled: the
// edge cases of the set-up and the arithmetic, the branch, the register moves, borrowed
// bindings, and every fault the groups stop on.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "layouts_guest.h"

namespace layouts_test {
namespace {

constexpr u32 kLayoutWord = 8;
// Reads of the shared array leave their value in this text-table entry, so a table needs at least
// 241 entries, 0 to 240, before such a read can succeed.
constexpr u32 kArrayResult = 240;

// The word at offset 8 of the bindings, which r2 points at here, is the selected part. Each step
// copies it to a global so that one run shows the whole sequence: a new layout of 4 parts gives 4,
// selecting -3 gives 0, selecting 9 gives 3, and text[2], which holds 2, gives 2.
TEST(LayoutCommands, PartSelectClampsToTheLayoutAndANewLayoutSelectsPastItsEnd) {
  LayoutsGuest g;
  const ScriptRun r = g.run(R"(
  layout_new 4
  word_table_new 8
  mov [h44+0], [r2+8]
  part_select -3
  mov [h44+4], [r2+8]
  part_select 9
  mov [h44+8], [r2+8]
  var_set 2, 2
  part_select text[2]
  mov [h44+12], [r2+8]
)", 1, 8, g.bindings());
  // This has to be an ASSERT: a stopped run returns before its globals are copied, and building a
  // range from an empty vector would read past its end.
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ((std::vector<u32>(r.globals.begin(), r.globals.begin() + 4)), (std::vector<u32>{4, 0, 3, 2}));
}

// The table entries hold guest addresses. An empty text counts as empty (1), so does the value 0
// in place of an address, and "A" gives 0. The second query takes its answer from r21 and the
// others from r19, so both result registers are covered.
TEST(LayoutCommands, TextIsEmptyForAnEmptyTextAndForZero) {
  LayoutsGuest g;
  // The harness puts a zero byte behind each string, so the empty text takes one byte and cannot
  // reach the "A" 16 bytes further on.
  const u32 empty = g.put(0, ""), text = g.put(16, "A");
  const ScriptRun r = g.run("  word_table_new 4\n  var_set 1, " + std::to_string(empty) + "\n  var_set 2, " +
                      std::to_string(text) + R"(
  text_is_empty text[1]
  mov [h44+0], r19
  text_is_empty 0
  mov [h44+4], r21
  text_is_empty text[2]
  mov [h44+8], r19
)", 1, 4);
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ((std::vector<u32>(r.globals.begin(), r.globals.begin() + 3)), (std::vector<u32>{1, 1, 0}));
}

// Each case's body runs on a fresh 241-entry table; the entry then holds the value.
TEST(LayoutCommands, TableArithmeticWrapsAndDefinesDivisionAndRemainder) {
  // The wanted value is the entry's 32-bit pattern, which is why negative results are cast to u32
  // in the table below.
  struct Case {
    std::string name, body;
    u32 entry, want;
  };
  // Some traces: 0x7FFFFEFF + 0x100 is INT_MAX, and 1 more gives 0x80000000. 0x10001 x 0x10000 is
  // 0x100010000, whose low 32 bits are 0x10000. The offset forms work on word 1 + 2 = 3: store 5,
  // add 3, subtract 1, read 7. A count of 0x40000001 needs 0x100000004 bytes, which would look
  // like 4 in 32 bits, so no array is made and entry 240 keeps its 3.
  const std::vector<Case> cases = {
      {"a text reference and the plain index name one entry", "var_set text[5], 11\n var_add 5, 1", 5, 12},
      {"addition wraps at INT_MAX", "var_set 6, 0x7FFFFEFF\n var_add 6, 0x100\n var_add 6, 1", 6, 0x80000000u},
      {"subtraction wraps", "var_set 6, 0x80000000\n var_sub 6, 1", 6, 0x7FFFFFFFu},
      {"multiplication keeps 32 bits", "var_set 6, 0x10001\n var_mul 6, 0x10000", 6, 0x10000u},
      {"and, or", "var_set 6, 0xF0\n var_and 6, 0x3C\n var_or 6, 1", 6, 0x31},
      {"division truncates", "var_set 6, -7\n var_div 6, 2", 6, static_cast<u32>(-3)},
      {"the remainder takes the dividend's sign", "var_set 6, -7\n var_mod 6, 3", 6, static_cast<u32>(-1)},
      {"the remainder of a negative divisor", "var_set 6, 7\n var_mod 6, -3", 6, 1},
      {"division by 0 gives 0", "var_set 6, 5\n var_div 6, 0", 6, 0},
      {"the remainder of 0 keeps the dividend", "var_set 6, 5\n var_mod 6, 0", 6, 5},
      {"INT_MIN / -1 stays INT_MIN", "var_set 6, 0x80000000\n var_div 6, -1", 6, 0x80000000u},
      {"INT_MIN mod -1 is 0", "var_set 6, 0x80000000\n var_mod 6, -1", 6, 0},
      {"negation of another entry", "var_set 3, 9\n var_neg 4, 3", 4, static_cast<u32>(-9)},
      {"a value naming an entry", "var_set 1, 30\n var_set 2, text[1]", 2, 30},
      {"an indexed store", "var_set_indexed 10, 2, 55", 12, 55},
      {"an indexed load through an index word", "var_set 12, 66\n var_get_indexed 13, text[10], 2", 13, 66},
      {"a random draw mod 0 is 0", "var_set 7, 9\n var_random 7, 0", 7, 0},
      {"a random draw mod 1 is 0", "var_set 7, 9\n var_random 7, 1", 7, 0},
      {"the array keeps its size and words on a second code 0",
       "shared_op 1\n shared_op1 0, 4\n shared_op2 2, 1, 77\n shared_op1 0, 9\n shared_op1 3, 1", kArrayResult, 77},
      {"offset forms", "shared_op 1\n shared_op1 0, 4\n shared_op3 6, 1, 2, 5\n shared_op3 8, 1, 2, 3\n"
                       " shared_op3 9, 2, 1, 1\n shared_op2 7, 2, 1",
       kArrayResult, 7},
      {"add and subtract", "shared_op 1\n shared_op1 0, 2\n shared_op2 4, 0, 10\n shared_op2 5, 0, 3\n shared_op1 3, 0",
       kArrayResult, 7},
      {"code 10 zeroes the array", "shared_op 1\n shared_op1 0, 2\n shared_op2 2, 1, 5\n shared_op 10\n shared_op1 3, 1",
       kArrayResult, 0},
      {"codes 2-10 without an array advance by their length",
       "shared_op 1\n var_set 240, 4\n shared_op2 2, 0, 5\n shared_op1 3, 0\n shared_op2 4, 0, 1\n shared_op2 5, 0, 1\n"
       " shared_op3 6, 0, 0, 1\n shared_op2 7, 0, 0\n shared_op3 8, 0, 0, 1\n shared_op3 9, 0, 0, 1\n shared_op 10\n"
       " var_add 240, 1",
       kArrayResult, 5},
      {"no array for a count of 0 or below", "shared_op 1\n shared_op1 0, -5\n var_set 240, 3\n shared_op1 3, 0",
       kArrayResult, 3},
      {"no array for 4 x count past 32 bits", "shared_op 1\n shared_op1 0, 0x40000001\n var_set 240, 3\n shared_op1 3, 0",
       kArrayResult, 3},
  };
  // One machine serves all the cases. The table is renewed for each, but the shared array outlives
  // a run, so every case that uses it begins with code 1, which frees whatever an earlier case
  // left.
  LayoutsGuest g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScriptRun r = g.run("  word_table_new 241\n  " + c.body);
    ASSERT_TRUE(r.ended) << r.stop_line;
    EXPECT_EQ(g.entry(c.entry), c.want);
  }
}

// The index counts words from 0, so index 2 gives the third word, 30. The thread ends before the
// label, which keeps the data from being run as instructions.
TEST(LayoutCommands, DataTableWordsComeBackInTheResult) {
  LayoutsGuest g;
  const ScriptRun r = g.run(R"(
  data_table_get table, 2
  mov [h44+0], r19
  end_thread
table:
  .word 10
  .word 20
  .word 30
)", 1, 4);
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ(r.globals[0], 30u);
}

// The branch reads both values signed; each case sets entry 0 to 2 when it jumped, 1 when not.
TEST(LayoutCommands, BranchesCompareSigned) {
  struct Case {
    std::string form;
    int32_t a, b;
    bool taken;
  };
  // The pairs of -1 and 0 tell signed from unsigned: read unsigned, -1 would be 0xFFFFFFFF and
  // both less-than results would flip. The bit tests jump on a shared bit: 6 & 3 is 2, so
  // lyt_jump_and jumps, while 4 & 3 is 0, so lyt_jump_nand does. The plain lyt_jump ignores its
  // two values.
  const std::vector<Case> cases = {
      {"lyt_jump", 1, 2, true},       {"lyt_jump_eq", 3, 3, true},   {"lyt_jump_eq", 3, 4, false},
      {"lyt_jump_ne", 3, 4, true},    {"lyt_jump_lt", -1, 0, true},  {"lyt_jump_lt", 0, -1, false},
      {"lyt_jump_le", 2, 2, true},    {"lyt_jump_gt", 0, -1, true},  {"lyt_jump_gt", -1, 0, false},
      {"lyt_jump_ge", -2, -2, true},  {"lyt_jump_and", 6, 3, true},  {"lyt_jump_and", 4, 3, false},
      {"lyt_jump_nand", 4, 3, true},  {"lyt_jump_nand", 6, 3, false},
  };
  LayoutsGuest g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form + " " + std::to_string(c.a) + ", " + std::to_string(c.b));
    // The end_thread before the label matters: without it a branch not taken would run on into the
    // second store and leave 2 as well.
    const ScriptRun r = g.run("  word_table_new 4\n  " + c.form + " yes, " + std::to_string(c.a) + ", " + std::to_string(c.b) +
                        "\n  var_set 0, 1\n  end_thread\nyes:\n  var_set 0, 2");
    ASSERT_TRUE(r.ended) << r.stop_line;
    EXPECT_EQ(g.entry(0), c.taken ? 2u : 1u);
  }
}

// While the other task's bindings are borrowed, the new table and the 42 go to that task, and the
// branch must find 42 there to jump. Both paths restore first and store afterwards, so the 1 or 2
// lands in the running task's own table.
TEST(LayoutCommands, ABorrowedTaskLendsItsTableToTheBranchUntilTheRestore) {
  LayoutsGuest g;
  const u32 other = g.task();
  const ScriptRun r = g.run(R"(
  word_table_new 4
  bindings_borrow r2
  word_table_new 4
  var_set 0, 42
  lyt_jump_eq yes, text[0], 42
  bindings_restore
  var_set 0, 1
  end_thread
yes:
  bindings_restore
  var_set 0, 2
)", 1, 4, other);
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ(g.entry(0), 2u) << "the branch read the borrowed table; the restore came back";
  // The harness reads entries of its own task alone, so the chain is written out: the bindings'
  // first word is the table's record, the record's first word is the address of the entries, and
  // entry 0 lies at its start.
  EXPECT_EQ(g.load(g.load(g.load(other)) + 0), 42u);
}

TEST(LayoutCommands, RegisterMovesExtendSignsAndStoreLowHalves) {
  LayoutsGuest g;
  const u32 area = g.put(0x100, std::string(64, '\0'));
  // The 64 bytes are split: the first 32 hold the words the script reaches through r2, the last 32
  // are the array that the word at +16 points to.
  const u32 array = area + 32;
  // The upper half is filled beforehand so that a full-word store would show: storing 0x1234FFFE
  // as a half must leave 0xAAAAFFFE.
  g.store(area + 0, 0xAAAA0000);
  g.store(area + 4, 0x0000FFFE);
  g.store(area + 12, 0x13572468);
  g.store(area + 16, array);
  g.store(area + 20, 100);
  // Entry 3 is the source of both stores, once as a half and once as a word. The array commands
  // count in words, so index 1 is 4 bytes in, and the value stored there is read back into entry
  // 6. The offset of reg_offset is added unscaled: 100 + 5 is 105.
  const ScriptRun r = g.run(R"(
  word_table_new 8
  var_set 3, 0x1234FFFE
  var_to_reg16 [r2+0], 3
  var_from_reg16 [r2+4], 4
  var_to_reg [r2+8], 3
  var_from_reg [r2+12], 5
  array_store [r2+16], 9, 1
  var_from_array [r2+16], 6, 1
  reg_offset [r2+20], [r2+24], 5
)", 1, 4, area);
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ(g.load(area + 0), 0xAAAAFFFEu) << "only the low half is stored";
  EXPECT_EQ(g.entry(4), 0xFFFFFFFEu) << "the half is sign-extended";
  EXPECT_EQ(g.load(area + 8), 0x1234FFFEu);
  EXPECT_EQ(g.entry(5), 0x13572468u);
  EXPECT_EQ(g.load(array + 4), 9u);
  EXPECT_EQ(g.entry(6), 9u);
  EXPECT_EQ(g.load(area + 24), 105u);
}

TEST(LayoutCommands, LayoutsTablesAndTheArrayGiveTheirBlocksBack) {
  LayoutsGuest g;
  // Taken after the harness has made its task, so that the task's own blocks belong to the
  // baseline.
  const u32 before = g.heap_used();
  // The bindings outlive a run, so these four objects are still held when the next run starts, and
  // they account for the 4 blocks above the baseline.
  const ScriptRun made = g.run("  layout_new 16\n  word_table_new 241\n  shared_op1 0, 8\n  draw2d_pool_new 4");
  ASSERT_TRUE(made.ended) << made.stop_line;
  EXPECT_EQ(g.heap_used(), before + 4);
  const ScriptRun again = g.run("  layout_new 3\n  word_table_new 5");
  ASSERT_TRUE(again.ended) << again.stop_line;
  EXPECT_EQ(g.heap_used(), before + 4) << "a new layout and table replace the old";
  // Code 1 of the shared array is what frees it. With the layout, the table and the pool freed
  // too, the count must be back at its start.
  const ScriptRun freed = g.run("  layout_free\n  word_table_free\n  shared_op 1\n  draw2d_pool_free");
  ASSERT_TRUE(freed.ended) << freed.stop_line;
  EXPECT_EQ(g.heap_used(), before);
}

// Every fault stops the game with the instruction's group and sub-command and the reason.
TEST(LayoutCommands, FaultsStopTheGame) {
  struct Case {
    std::string name, body;
    std::string line;
    bool other_task = false;
  };
  // A raw word carries the group in its low byte and the sub-command in the next: 0x00001A28 is
  // group 0x28 = 40, sub 0x1A = 26, and the stop line prints both in decimal. An array of 4 has
  // indices 0 to 3, so 4 is refused, and so is 1 - 2 = -1. Negation checks its source entry as
  // well as its target.
  const std::vector<Case> cases = {
      {"no layout", "layout_free\n part_select 0", "group 40 sub 11 at +", false},
      {"no text table", "word_table_free\n var_set 0, 1", "group 42 sub 0 at +", false},
      {"an entry past the table", "word_table_new 4\n var_set 4, 1", "entry outside the text table"},
      {"an indexed entry past the table", "word_table_new 4\n var_set_indexed 3, 1, 0", "entry outside the text table"},
      {"a negated entry past the table", "word_table_new 4\n var_neg 0, 300", "entry outside the text table"},
      {"the array result without entry 240", "word_table_new 4\n shared_op 1\n shared_op1 0, 2\n shared_op1 3, 0",
       "entry outside the text table"},
      {"a register move past the table", "word_table_new 4\n var_from_reg [h44+0], 9", "entry outside the text table"},
      {"a shared index past the array", "word_table_new 241\n shared_op 1\n shared_op1 0, 4\n shared_op2 2, 4, 1",
       "index outside the shared array"},
      {"a negative shared index", "word_table_new 241\n shared_op 1\n shared_op1 0, 4\n shared_op3 6, 1, -2, 1",
       "index outside the shared array"},
      {"a shared-array code past 10", "shared_op 11", "unknown shared-array code"},
      {"borrowing what is no script's bindings", "bindings_borrow [h44+0]", "not the bindings of a live script"},
      {"an array word outside user memory", "array_store [h44+0], 1, 0x40000000", "outside"},
      {"glyph selector 2", "glyph_cache_text 2, 0", "sub-command that never ends"},
      {"group 40 sub 0x1A", ".word 0x00001A28", "group 40 sub 26 at +"},
      {"group 41 sub 9", ".word 0x00000929", "group 41 sub 9 at +"},
      {"group 42 sub 9", ".word 0x0000092A", "group 42 sub 9 at +"},
      {"group 51 sub 7", ".word 0x00000733", "group 51 sub 7 at +"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + ": " + c.body);
    // Built inside the loop, so that no state of a stopped game reaches the next case.
    LayoutsGuest g;
    const ScriptRun r = g.run("  " + c.body);
    ASSERT_FALSE(r.ended);
    // A part of the line is enough: the expected texts that end in "at +" leave out the
    // instruction's offset, which follows them.
    EXPECT_NE(r.stop_line.find(c.line), std::string::npos) << r.stop_line;
  }
}

}  // namespace
}  // namespace layouts_test
