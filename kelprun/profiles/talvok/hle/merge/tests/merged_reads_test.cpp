/*
 * Checks how the game's read of sector.lst is rewritten so that merged packs are served from
 * sector numbers at 0x400000 and up. In the fixture tests a merge config is loaded or set up by
 * hand, read_list passes the disc's list through merge_sector_list into guest memory, and small
 * helpers read the records back from there. The window helper then fetches a pack's bytes through
 * read_merged_sectors, starting at its base sector. The merge config is process-wide, so the two
 * plain tests at the end clear it before and after themselves.
 */
#include "talvok/merge/merged_reads.h"

#include <gtest/gtest.h>

#include "kelprun/runtime.h"
#include "merge_fixture.h"
#include "talvok/disc/disc_files.h"
#include "talvok/disc/disc_image.h"
#include "talvok/disc/fpk.h"
#include "talvok/disc_writer/iso_writer.h"

namespace talvok::test {
namespace {

using disc_writer::picture_record;
using disc_writer::write_fpk;
using disc_writer::write_picture_set;

constexpr u32 kListAddress = 0x08A00000;
constexpr const char* kData = "PSP_GAME/USRDIR/data/";
const std::string kCmn = std::string(kData) + "fpack/cmn/0000.fpk";
const std::string kTwoD = std::string(kData) + "fpack/2d/cmn/0000.fpk";
const std::string kTitle = std::string(kData) + "fpack/2d/title/0000.fpk";

const std::string kTitlePicturesPack =
    write_fpk({{"2d/title/1000.ttd", write_picture_set({picture_record("menu_mode_03", "old")}), true}});

// A disc whose sector.lst names three packs; the list as the game has just read it.
class MergedReadsTest : public MergeTest {
 protected:
  void SetUp() override {
    MergeTest::SetUp();
    disc_writer::IsoWriter iso;
    iso.add_file(kCmn, kCmnPack);
    iso.add_file(kTwoD, write_fpk({{"other", "x", true}}));
    iso.add_file(kTitle, kTitlePicturesPack);
    // The order given here fixes the record numbers the tests use: 0 is kCmn, 1 is kTwoD and 2 is
    // kTitle.
    put("disc.iso", iso.build_with_sector_list({kCmn, kTwoD, kTitle}));
    image.emplace(dir.path() / "disc.iso");
    std::string error;
    list = *read_disc_file(*image, "disc0:/PSP_GAME/USRDIR/data/fpack/sector.lst", error);
  }

  // The game's read of the whole grown file, rewritten by the merge.
  void read_list() {
    // The buffer must already have room for the added records when the merge sees it, so the
    // growth is asked for first and the tail zeroed. The old length goes in separately because
    // bytes.size() now counts that tail. The member list itself is not changed, so a second call
    // starts again from the disc's own records.
    const u32 growth = sector_list_growth();
    std::vector<u8> bytes = list;
    bytes.resize(list.size() + growth, 0);
    ImageDiscFiles disc(*image);
    merge_sector_list(rt, disc, bytes, static_cast<u32>(list.size()));
    rt.memory.copy_in(kListAddress, bytes);
  }
  u32 cmn_sector() {
    const std::vector<std::string> path = {"PSP_GAME", "USRDIR", "data", "fpack", "cmn", "0000.fpk"};
    return image->find_iso_entry(path)->extent;
  }
  // Records start after 12 bytes and take 136 each: a name of 128 bytes, the sector at 128 and the
  // size at 132. The sector of record 1 is therefore at 12 + 136 + 128 = 276.
  u32 sector(u32 k) const { return rt.memory.load32(kListAddress + 12 + 136 * k + 128); }
  u32 size(u32 k) const { return rt.memory.load32(kListAddress + 12 + 136 * k + 132); }
  std::string name(u32 k) const { return rt.memory.read_string(kListAddress + 12 + 136 * k, 128); }
  std::vector<u8> window(const MergePack& pack) {
    // Reads are made in whole sectors, so the length is rounded up and the padding cut off
    // afterwards: a pack of 5000 bytes is read as 3 sectors, 6144 bytes, and then trimmed to 5000.
    std::vector<u8> out((pack.bytes.size() + 2047) / 2048 * 2048);
    EXPECT_TRUE(read_merged_sectors(pack.base_sector, static_cast<u32>(out.size() / 2048), out));
    out.resize(pack.bytes.size());
    return out;
  }

  kelprun::Runtime rt{0x2000000};
  std::optional<DiscImage> image;
  std::vector<u8> list;
};

TEST_F(MergedReadsTest, ChangedDiscPacksMoveToTheWindowsAndPassTheGamesChecks) {
  // A patch line gives the pack, the entry, the byte offset, the word expected there and the new
  // word. Here the second word goes from 2 to 0x22, which is what the entry read back from the
  // window must show.
  load("patch fpack/cmn/0000.fpk 2d/title/0000.seq 4 2 0x22\n");
  testing::internal::CaptureStdout();
  read_list();
  const MergePack& pack = merge().packs.at(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[merge] \"disc0:/" + kCmn + "\" sector " + std::to_string(cmn_sector()) +
                " size " + std::to_string(kCmnPack.size()) + " -> sector 4194304 size " +
                std::to_string(pack.bytes.size()) + " (disc copy, 1 words changed)\n");
  // 0x400000 is the 4194304 of the log line above, the base of the first window.
  EXPECT_EQ(sector(0), 0x400000u);
  EXPECT_EQ(size(0), pack.bytes.size());
  EXPECT_NE(sector(1), 0x400000u);  // fpack/2d/cmn/0000.fpk is not fpack/cmn/0000.fpk
  const std::vector<u8> served = window(pack);
  EXPECT_EQ(fpk_game_check(served), "");
  std::string message;
  EXPECT_EQ(pack_entry(served, "2d/title/0000.seq", message), bytes_of(words({1, 0x22, 3, 4})));
  EXPECT_EQ(pack.entries_rewritten, 1u);
  // A later read rewrites the entries again from the kept bytes.
  read_list();
  EXPECT_EQ(sector(0), 0x400000u);
  EXPECT_EQ(pack.entries_rewritten, 2u);
}

// Two added packs need 2 * 136 = 272 more bytes, and their records follow the disc's three, as
// numbers 3 and 4. Windows lie 0x10000 sectors apart, so the second pack starts at 0x410000.
TEST_F(MergedReadsTest, AddedPacksGrowTheListBy136Each) {
  EXPECT_EQ(sector_list_growth(), 0u);
  put("a.fpk", kCmnPack);
  put("b.fpk", kTitlePicturesPack);
  load("add disc0:/PSP_GAME/USRDIR/data/fpack/new/a.fpk a.fpk\nadd disc0:/PSP_GAME/USRDIR/data/fpack/new/b.fpk b.fpk\n");
  EXPECT_EQ(sector_list_growth(), 272u);
  read_list();
  EXPECT_EQ(name(3), "disc0:/PSP_GAME/USRDIR/data/fpack/new/a.fpk");
  EXPECT_EQ(sector(3), 0x400000u);
  EXPECT_EQ(size(3), kCmnPack.size());
  EXPECT_EQ(name(4), "disc0:/PSP_GAME/USRDIR/data/fpack/new/b.fpk");
  EXPECT_EQ(sector(4), 0x410000u);
  EXPECT_EQ(window(merge().packs[1]), bytes_of(kTitlePicturesPack));
}

// Both sections change the same pack and both fail: A expects 9 where the word is 1, and B asks
// for a picture in an entry that holds plain words. B must be reported before A although A stands
// first in the config. Once both are gone no change is left for the pack, so it leaves the merge
// and its record keeps the disc's size.
TEST_F(MergedReadsTest, FailingSectionsAreLeftOffUntilThePackBuildsOrIsGone) {
  std::filesystem::create_directories(dir.path() / "src");
  put("src/pics.fpk", kTitlePicturesPack);
  load("section A\npatch fpack/cmn/0000.fpk 2d/title/0000.seq 0 9 1\nend\n"
       "section B\npicture fpack/cmn/0000.fpk 2d/title/0000.seq menu_mode_03 src/pics.fpk 2d/title/1000.ttd\nend\n");
  testing::internal::CaptureStdout();
  read_list();
  const std::string log = testing::internal::GetCapturedStdout();
  const auto b = log.find("[merge] section \"B\" left off: disc0:/" + kCmn + ": ");
  const auto a = log.find("[merge] section \"A\" left off: disc0:/" + kCmn + ": \"2d/title/0000.seq\" has 0x00000001");
  EXPECT_NE(b, std::string::npos) << log;
  EXPECT_NE(a, std::string::npos) << log;
  EXPECT_LT(b, a);
  EXPECT_TRUE(merge().packs.empty());
  EXPECT_EQ(size(0), kCmnPack.size());
}

TEST_F(MergedReadsTest, OnlyTheSectionWhoseChangeFailsIsLeftOff) {
  // B comes last but A's word is the one that does not fit: B's word is still applied.
  load("section A\npatch fpack/cmn/0000.fpk 2d/title/0000.seq 0 9 1\nend\n"
       "section B\npatch fpack/cmn/0000.fpk 2d/title/0000.seq 4 2 0x22\nend\n");
  testing::internal::CaptureStdout();
  read_list();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("[merge] section \"A\" left off: disc0:/" + kCmn + ": \"2d/title/0000.seq\" has 0x00000001"),
            std::string::npos)
      << log;
  // A section must not be dropped merely for sharing a pack with a failing one, so B's name may
  // not appear in the log.
  EXPECT_EQ(log.find("section \"B\" left off"), std::string::npos) << log;
  const MergePack& pack = merge().packs.at(0);
  std::string message;
  EXPECT_EQ(pack_entry(window(pack), "2d/title/0000.seq", message), bytes_of(words({1, 0x22, 3, 4})));
}

// With no section to drop, the whole pack is given up. Unlike a pack emptied by dropped sections,
// it stays in the merge, marked left_as_on_disc, and the list keeps the disc's size for it.
TEST_F(MergedReadsTest, APackThatFailsOutsideASectionStaysAsOnTheDisc) {
  load("patch fpack/cmn/0000.fpk 2d/title/0000.seq 0 9 1\n");
  testing::internal::CaptureStdout();
  read_list();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[merge] \"disc0:/" + kCmn + "\" left as on the disc: \"2d/title/0000.seq\" has 0x00000001 at 0x00000000, not "
            "0x00000009\n");
  EXPECT_TRUE(merge().packs.at(0).left_as_on_disc);
  EXPECT_EQ(size(0), kCmnPack.size());
}

TEST_F(MergedReadsTest, APathNamingSeveralPacksServesNone) {
  // A shortened path matches by its tail, so this one fits both fpack/cmn/0000.fpk and
  // fpack/2d/cmn/0000.fpk. Neither is changed, since picking one could patch the wrong pack.
  load("patch cmn/0000.fpk 2d/title/0000.seq 4 2 0x22\n");
  testing::internal::CaptureStdout();
  read_list();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[merge] \"cmn/0000.fpk\" matches 2 sector.lst entries, left as on the disc\n");
  EXPECT_EQ(size(0), kCmnPack.size());
  EXPECT_NE(sector(1), 0x400000u);
  // Written in capitals and whole, one pack is named.
  reset_merge_config();
  load("patch FPACK/CMN/0000.FPK 2d/title/0000.seq 4 2 0x22\n");
  read_list();
  // The first window is expected again, so the reset must have removed the ambiguous pack and its
  // claim on a window.
  EXPECT_EQ(sector(0), 0x400000u);
}

// No config text is loaded here, so the base sectors and the on switch are set by hand. The first
// pack has no changes and is served as given. The second has a patch that expects 7 where the word
// is 1; the failure drops the patch but not the translation's bytes, so the record still points to
// the window and not to the disc.
TEST_F(MergedReadsTest, TranslatedPacksAreServedAsTheyAreOrLeftAsTheTranslationHasThem) {
  MergePack& own = find_or_add_pack("fpack/2d/title/0000.fpk");
  own.from_translation = true;
  own.translation_bytes = bytes_of(kTitlePicturesPack);
  own.base_sector = 0x400000;
  MergePack& changed = find_or_add_pack("fpack/cmn/0000.fpk");
  changed.from_translation = true;
  changed.translation_bytes = bytes_of(kCmnPack);
  changed.patches.push_back({"2d/title/0000.seq", 0, 7, 8, ""});
  changed.base_sector = 0x410000;
  merge_config().on = true;
  testing::internal::CaptureStdout();
  read_list();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("left as the translation has it"), std::string::npos) << log;
  EXPECT_EQ(sector(2), 0x400000u);
  EXPECT_EQ(sector(0), 0x410000u);
  EXPECT_EQ(window(merge().packs[1]), bytes_of(kCmnPack));
}

TEST(ReadMergedSectors, WindowsReadAsTheirBytesThenZeros) {
  merge_config() = MergeConfig{};
  MergePack& pack = find_or_add_pack("p");
  pack.base_sector = 0x400000;
  pack.bytes.resize(40 * 1024);
  for (std::size_t i = 0; i < pack.bytes.size(); ++i) pack.bytes[i] = static_cast<u8>(i * 13);
  std::vector<u8> out(4 * 2048, 0xEE);
  // The pack is 40 * 1024 / 2048 = 20 sectors long, so sector 19 is its last and the other three
  // lie past its bytes. The 0xEE fill shows that those three are really written with zeros and not
  // just skipped.
  ASSERT_TRUE(read_merged_sectors(0x400000 + 19, 4, out));
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 2048, pack.bytes.end() - 2048));
  EXPECT_TRUE(std::all_of(out.begin() + 2048, out.end(), [](u8 b) { return b == 0; }));
  EXPECT_EQ(pack.reads, 1u);
  // Sectors past the pack's bytes count as read too.
  EXPECT_EQ(pack.sectors_read, 4u);
  // One sector below the base and the first sector after the window's 0x10000 both belong to no
  // pack, so the call returns false.
  EXPECT_FALSE(read_merged_sectors(0x3FFFFF, 1, out));
  EXPECT_FALSE(read_merged_sectors(0x410000, 1, out));
  merge_config() = MergeConfig{};
}

// The folder name must match whole, so law does not pick up lawx. The third pack is in the right
// folder but has no data file and adds nothing to the result.
TEST(MergeFilesForCharacter, TheDataFilesOfThatCharactersPacks) {
  merge_config() = MergeConfig{};
  find_or_add_pack("fpack/chr/law/0000.fpk").data_file = "law.fpk";
  find_or_add_pack("fpack/chr/lawx/0000.fpk").data_file = "lawx.fpk";
  find_or_add_pack("fpack/chr/law/1000.fpk");
  EXPECT_TRUE(merge_files_for_character("law").empty());  // the merge is off
  merge_config().on = true;
  EXPECT_EQ(merge_files_for_character("law"), std::vector<std::string>{"law.fpk"});
  EXPECT_TRUE(merge_files_for_character("-").empty());
  EXPECT_TRUE(merge_files_for_character("").empty());
  merge_config() = MergeConfig{};
}

}  // namespace
}  // namespace talvok::test
