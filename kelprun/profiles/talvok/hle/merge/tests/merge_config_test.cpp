/*
 * Checks how the text of a merge config becomes the merge record: the status it gives, the packs,
 * memory words and holds it lists, and what is dropped when a line fails. Each test writes its
 * supplied packs into the fixture's folder, loads a config there and compares the record. A
 * failure outside a section leaves the whole merge off, while a picture that fails inside a
 * section takes only that section with it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "merge_fixture.h"
#include "talvok/disc/fpk.h"

namespace talvok::test {
namespace {

using disc_writer::picture_record;
using disc_writer::write_fpk;
using disc_writer::write_picture_set;

// A pack whose member "e" holds the words 1, 2, 3, 4 and whose "pics.ttd" holds two pictures.
std::string sample_pack() {
  // Four bytes a word, so offset 4 holds 2 and offset 8 holds 3; the patches in these tests name
  // those old values.
  return write_fpk({{"e", words({1, 2, 3, 4}), true},
                    {"pics.ttd", write_picture_set({picture_record("one", "1111"), picture_record("two", "2222")}), true}});
}

TEST_F(MergeTest, LinesThatEndTheLoadNameTheirPlace) {
  put("pack.fpk", sample_pack());
  // Each text fails for one reason. The two bad holds mark the range of a byte mask: 0 has no bit
  // to hold and 0x100 does not fit in eight bits.
  struct Case {
    std::string text;
    std::string status;
  } cases[] = {
      {"end\n", "left off: cannot read talvok-merge.cfg line 1"},
      {"\n\nsection A\nsection B\n", "left off: only patch and picture lines can be in a section (talvok-merge.cfg line 4)"},
      {"section A\nend now\n", "left off: only patch and picture lines can be in a section (talvok-merge.cfg line 2)"},
      {"section A\nmemory 0 0 1\n", "left off: only patch and picture lines can be in a section (talvok-merge.cfg line 2)"},
      {"section A\npatch p e 0 1 2\n", "left off: section \"A\" has no end"},
      {"hold 100 0\n", "left off: bad number at talvok-merge.cfg line 1"},
      {"hold 100 100\n", "left off: bad number at talvok-merge.cfg line 1"},
      {"memory 0xZZ 0 1\n", "left off: bad number at talvok-merge.cfg line 1"},
      {"memory 0x 0 1\n", "left off: bad number at talvok-merge.cfg line 1"},
      {"memory 1 2\n", "left off: cannot read talvok-merge.cfg line 1"},
      {"patch fpack/a.fpk e 0 1 2\nadd fpack/a.fpk pack.fpk\n", "left off: fpack/a.fpk listed twice (talvok-merge.cfg line 2)"},
      {"add " + std::string(128, 'p') + " pack.fpk\n", "left off: path too long for sector.lst at talvok-merge.cfg line 1"},
      {"overlay fpack/a.fpk missing.fpk\n",
       "left off: " + (dir.path() / "missing.fpk").string() + " cannot be read (talvok-merge.cfg line 1)"},
      {"data_dir /tmp\n", "left off: path \"/tmp\" leaves the config's folder (talvok-merge.cfg line 1)"},
      {"data_dir ../up\n", "left off: path \"../up\" leaves the config's folder (talvok-merge.cfg line 1)"},
      {"add fpack/a.fpk sub/../../pack.fpk\n",
       "left off: path \"sub/../../pack.fpk\" leaves the config's folder (talvok-merge.cfg line 1)"},
      {"picture p e x pack.fpk pics.ttd three\n",
       "left off: " + (dir.path() / "pack.fpk").string() + ": \"pics.ttd\" has no picture \"three\" (talvok-merge.cfg line 1)"},
      {"picture p e x pack.fpk nope.ttd\n",
       "left off: " + (dir.path() / "pack.fpk").string() + ": no entry \"nope.ttd\" that unpacks (talvok-merge.cfg line 1)"},
      {"overlay fpack/a.fpk pack.fpk\npatch fpack/a.fpk e 4 9 1\n",
       "left off: fpack/a.fpk: \"e\" has 0x00000002 at 0x00000004, not 0x00000009"},
  };
  for (const Case& c : cases) {
    // Emptied for each text, so the checks below cannot see what an earlier case left behind.
    merge_config() = MergeConfig{};
    set_merge_config_path(config);
    load(c.text);
    EXPECT_EQ(merge().status, c.status) << c.text;
    EXPECT_FALSE(merge().on) << c.text;
    // Lines read before the failing one are dropped as well, such as the patch in the "listed
    // twice" case.
    EXPECT_TRUE(merge().packs.empty() && merge().memory_words.empty() && merge().holds.empty()) << c.text;
  }
}

TEST_F(MergeTest, CommentsNumbersAndTheStatusOfWhatIsListed) {
  load("# only a comment\n\n   \n");
  EXPECT_EQ(merge().status, "nothing listed in " + config.string());
  EXPECT_FALSE(merge().on);

  // Numbers are hexadecimal with or without a prefix and may carry a sign: -1 wraps to 0xFFFFFFFF
  // and +0X2a is 0x2A. The # inside a#b.fpk belongs to the path, while the one after a space
  // begins a comment.
  load("memory 0x100 -1 +0X2a # the rest is a comment\nhold 100 FF\nhold 101 0xFF\npatch fpack/a#b.fpk e 0 1 2\n");
  EXPECT_EQ(merge().status, "on, from " + config.string());
  EXPECT_TRUE(merge().on);
  ASSERT_EQ(merge().memory_words.size(), 1u);
  EXPECT_EQ(merge().memory_words[0].address, 0x100u);
  EXPECT_EQ(merge().memory_words[0].old, 0xFFFFFFFFu);
  EXPECT_EQ(merge().memory_words[0].value, 0x2Au);
  ASSERT_EQ(merge().holds.size(), 2u);
  EXPECT_EQ(merge().holds[1].bits, 0xFF);
  ASSERT_EQ(merge().packs.size(), 1u);
  EXPECT_EQ(merge().packs[0].path, "fpack/a#b.fpk");
}

TEST_F(MergeTest, NoFileAndTheSwitch) {
  // Called directly instead of through load, which would write the file first.
  load_merge_config();
  EXPECT_EQ(merge().status, "no merge config at " + config.string());
  // Set before load, since the switch is looked at there. TearDown unsets it again, so the next
  // test starts without it.
  setenv("TALVOK_MERGE", "0", 1);
  load("memory 0 0 1\n");
  EXPECT_EQ(merge().status, "turned off by TALVOK_MERGE=0");
  EXPECT_TRUE(merge().memory_words.empty());
}

// Windows lie 0x10000 sectors apart, so the last of 64 begins at 0x400000 + 63 * 0x10000 =
// 0x7F0000. One pack more leaves the whole config off, not just the 65th.
TEST_F(MergeTest, SixtyFourPacksAndTheirWindows) {
  std::string text;
  for (int i = 0; i < 64; ++i) text += "patch fpack/p" + std::to_string(i) + ".fpk e 0 1 2\n";
  load(text);
  ASSERT_EQ(merge().packs.size(), 64u);
  EXPECT_EQ(merge().packs[0].base_sector, 0x400000u);
  EXPECT_EQ(merge().packs[63].base_sector, 0x7F0000u);
  load(text + "patch fpack/p64.fpk e 0 1 2\n");
  EXPECT_EQ(merge().status, "left off: too many packs");
}

// A name in sector.lst has 128 bytes, so 127 characters leave room for the closing zero; 128 are
// refused in the table of failures above.
TEST_F(MergeTest, AddTakesAPathOf127Characters) {
  put("pack.fpk", sample_pack());
  const std::string path(127, 'p');
  load("add " + path + " pack.fpk\n");
  ASSERT_EQ(merge().packs.size(), 1u);
  EXPECT_TRUE(merge().packs[0].added);
  EXPECT_EQ(merge().packs[0].bytes, bytes_of(sample_pack()));
}

// The patch comes first in the file, yet it has to end up on top of the overlay: word 3 at offset
// 8 becomes 0x33 in the supplied pack. The bytes are ready right after the load, with no disc
// needed.
TEST_F(MergeTest, OverlayAfterAPatchKeepsThePatchAndIsRebuiltAtLoad) {
  put("pack.fpk", sample_pack());
  load("patch fpack/a.fpk e 8 3 0x33\noverlay fpack/a.fpk pack.fpk\n");
  ASSERT_EQ(merge().packs.size(), 1u);
  const MergePack& pack = merge().packs[0];
  EXPECT_EQ(pack.data_file, (dir.path() / "pack.fpk").string());
  std::string message;
  EXPECT_EQ(pack_entry(pack.bytes, "e", message), bytes_of(words({1, 2, 0x33, 4})));
  // An empty text means that the game's own check finds nothing to refuse.
  EXPECT_EQ(fpk_game_check(pack.bytes), "");
}

TEST_F(MergeTest, SuppliedPacksTheGameWouldRefuseAreNotServed) {
  std::string zero_sum = sample_pack();
  // The first two bytes hold the checksum, and a sum of 0 is refused whatever the rest of the pack
  // contains.
  zero_sum[0] = zero_sum[1] = 0;
  put("zero.fpk", zero_sum);
  load("overlay fpack/a.fpk zero.fpk\n");
  EXPECT_EQ(merge().status, "left off: " + (dir.path() / "zero.fpk").string() +
                                " cannot be read (talvok-merge.cfg line 1): the game refuses it, checksum is 0");
}

// The missing picture takes both patches of section A with it. fpack/y.fpk then has nothing left
// and is not listed, while fpack/x.fpk stays for the picture of section B.
TEST_F(MergeTest, AFailingPictureLeavesItsSectionOffAndKeepsTheOthers) {
  put("pics.fpk", sample_pack());
  load("section A\n"
       "patch fpack/x.fpk e 0 1 2\n"
       "picture fpack/x.fpk pics.ttd one pics.fpk pics.ttd missing\n"
       "patch fpack/y.fpk e 4 2 3\n"
       "end\n"
       "section B\n"
       "picture fpack/x.fpk pics.ttd two pics.fpk pics.ttd\n"
       "end\n");
  EXPECT_EQ(merge().status, "on, from " + config.string());
  ASSERT_EQ(merge().packs.size(), 1u);
  EXPECT_EQ(merge().packs[0].path, "fpack/x.fpk");
  EXPECT_TRUE(merge().packs[0].patches.empty());
  ASSERT_EQ(merge().packs[0].pictures.size(), 1u);
  EXPECT_EQ(merge().packs[0].pictures[0].section, "B");
  // The line names no source picture, and the bytes are those of "two", the name of the picture
  // being replaced.
  EXPECT_EQ(merge().packs[0].pictures[0].bytes, bytes_of(picture_record("two", "2222")));
}

TEST(SplitMergeLine, TokensEndAtAHashThatBeginsOne) {
  // Spaces and tabs both separate. The # in b#c is kept because it stands inside a token; the one
  // that begins #d ends the line.
  EXPECT_EQ(split_merge_line("  a\tb#c  #d e"), (std::vector<std::string>{"a", "b#c"}));
  EXPECT_TRUE(split_merge_line("# all comment").empty());
}

}  // namespace
}  // namespace talvok::test
