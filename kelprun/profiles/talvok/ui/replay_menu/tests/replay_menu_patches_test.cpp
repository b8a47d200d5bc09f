// The patch table's reader: the row forms it takes, every refusal with its line, and the
// built-in table as the merge gets it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "talvok/replay_menu/replay_menu_patches.h"

namespace talvok {
namespace {

TEST(ReplayMenuPatches, RowsInHexOrDecimalWithCommentsHeaderAndBlanks) {
  // The first row has spaces around its fields and a carriage return before the line's end, the
  // second a comment after its last value. 1380994896 is 0x52504F50, so decimal and hex reach the
  // same word.
  const auto rows = parse_script_patches(
      "# the card\n"
      "pack,entry,offset,expected,value\n"
      "\n"
      " fpack/cmn/0000.fpk , cmn/0000.seq , 0x10 , 0x0000162B , 0xFFFFFFFF \r\n"
      "fpack/cmn/0000.fpk,cmn/0000.seq,20,0,1380994896  # past the end\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].pack, "fpack/cmn/0000.fpk");
  EXPECT_EQ(rows[0].entry, "cmn/0000.seq");
  EXPECT_EQ(rows[0].offset, 0x10u);
  EXPECT_EQ(rows[0].old, 0x162Bu);
  EXPECT_EQ(rows[0].value, 0xFFFFFFFFu);
  EXPECT_EQ(rows[1].offset, 20u);
  EXPECT_EQ(rows[1].old, 0u);
  EXPECT_EQ(rows[1].value, 0x52504F50u);
}

TEST(ReplayMenuPatches, EachBadRowIsRefusedWithItsLine) {
  struct Case {
    const char* row;
    const char* message;
  };
  // A trailing comma counts as a missing field, not as an empty value. 0x12 is 18, no multiple of
  // 4; 0x100000000 is one more than 32 bits hold; -4 is refused rather than wrapped to a large
  // offset.
  const Case cases[] = {
      {"p,e,0x10,0", "line 2: not pack,entry,offset,expected,value"},
      {"p,e,0x10,0,1,2", "line 2: not pack,entry,offset,expected,value"},
      {"p,e,0x10,0,", "line 2: not pack,entry,offset,expected,value"},
      {",e,0x10,0,1", "line 2: no pack or entry"},
      {"p,,0x10,0,1", "line 2: no pack or entry"},
      {"p,e,0x12,0,1", "line 2: the offset is not a word's"},
      {"p,e,0x10,0,0x100000000", "line 2: a number does not read"},
      {"p,e,-4,0,1", "line 2: a number does not read"},
      {"p,e,0x10,zero,1", "line 2: a number does not read"},
      {"p,e,0x10,0,1x", "line 2: a number does not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    try {
      parse_script_patches(std::string("p,e,0,0,0\n") + c.row + "\n");
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ReplayMenuPatches, TheBuiltInTableIsTheTitlesInAscendingWords) {
  const auto& rows = replay_menu_patches();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(&rows, &replay_menu_patches()) << "read once";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].pack, "fpack/cmn/0000.fpk");
    EXPECT_EQ(rows[i].entry, "cmn/0000.seq");
    if (i > 0) {
      // Strictly greater also rules out two patches of one word, which is enough because all rows
      // share one pack and entry.
      EXPECT_GT(rows[i].offset, rows[i - 1].offset) << i;
    }
  }
}

}  // namespace
}  // namespace talvok
