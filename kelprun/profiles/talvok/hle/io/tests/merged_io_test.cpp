// The data merge as the game meets it through the file calls: sector.lst grown and
// rewritten as it is read, block reads of the merge's sector windows, and the memory words
// at the first open.
#include <gtest/gtest.h>

#include <cstdlib>

#include "io_fixture.h"
#include "support/iso_builder.h"
#include "talvok/disc/fpk.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/iso_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/merge/merge_config.h"
#include "talvok/merge/merge_patches.h"

namespace talvok::test {
namespace {

using disc_writer::write_fpk;
using kelprun::u8;

constexpr const char* kList = "disc0:/PSP_GAME/USRDIR/data/fpack/sector.lst";
const std::string kCmn = "PSP_GAME/USRDIR/data/fpack/cmn/0000.fpk";
const std::string kOther = "PSP_GAME/USRDIR/data/fpack/a.fpk";

std::string le32(u32 v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// The title script with the words the title-menu patch expects, or without them.
std::string title_script(bool with_old_words) {
  std::string script(0x36000, '\0');
  if (with_old_words) {
    for (const BuiltInWord& w : title_menu_words()) script.replace(w.offset, 4, le32(w.old));
  }
  return script;
}

class MergedIoTest : public IoTest {
 protected:
  void SetUp() override {
    dir.write_file("added.fpk", write_fpk({{"new.bin", "added pack", true}}));
    dir.write_file("talvok-merge.cfg", config_text());
    set_merge_config_path(dir.path() / "talvok-merge.cfg");
    testing::internal::CaptureStdout();
    IoTest::SetUp();
    log = testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    IoTest::TearDown();
    merge_config() = MergeConfig{};
  }
  virtual std::string config_text() const {
    return "add disc0:/PSP_GAME/USRDIR/data/fpack/new/0000.fpk added.fpk\n"
           "memory 0x08A10000 0x11 0x22\n";
  }
  virtual bool old_words() const { return true; }
  std::string disc_image() const override {
    disc_writer::IsoWriter iso;
    iso.add_file(kCmn, write_fpk({{"2d/title/0000.seq", title_script(old_words()), true}}));
    iso.add_file(kOther, write_fpk({{"x", "other", true}}));
    return iso.build_with_sector_list({kCmn, kOther});
  }
  // The whole of sector.lst as a read from position 0 gives it.
  std::string read_list(u32 fd, u32 count) {
    io(kRead, {fd, kBuffer, count});
    return guest_bytes(kBuffer, v0());
  }
  u32 list_word(u32 k, u32 field) { return rt.memory.load32(kBuffer + 12 + 136 * k + 128 + field); }
  std::vector<u8> window_read(u32 sector, u32 sectors) {
    const u32 fd = open("umd0:");
    io(kLseek, {fd, 0, sector, 0, 0});
    io(kRead, {fd, kBuffer, sectors});
    EXPECT_EQ(v0(), sectors);
    const std::string bytes = guest_bytes(kBuffer, sectors * 2048);
    return bytes_of(bytes);
  }

  std::string log;
};

TEST_F(MergedIoTest, SectorListGrowsAndIsRewrittenWhenReadFromItsStart) {
  rt.memory.store32(0x08A10000, 0x11);
  const u32 disc_size = 12 + 136 * 2;
  const u32 fd = open(kList);
  EXPECT_EQ(disc_state().descriptors[fd].size, disc_size + 136u);
  EXPECT_EQ(rt.memory.load32(0x08A10000), 0x22u);  // the memory word at the first open
  io(kGetstat, {text(kList), kBuffer});
  EXPECT_EQ(rt.memory.load32(kBuffer + 8), disc_size + 136u);

  const std::string list = read_list(fd, 0x1000);
  ASSERT_EQ(list.size(), disc_size + 136u);
  // The title script's pack moved to its window; the other pack stays where it is.
  EXPECT_GE(list_word(0, 0), 0x400000u);
  EXPECT_LT(list_word(1, 0), 0x400000u);
  EXPECT_EQ(rt.memory.read_string(kBuffer + 12 + 136 * 2, 128), "disc0:/PSP_GAME/USRDIR/data/fpack/new/0000.fpk");
  const u32 added_sector = list_word(2, 0);
  const u32 added_size = list_word(2, 4);
  EXPECT_GE(added_sector, 0x400000u);

  // The game's block read of each moved pack gets a pack that passes its checks.
  const u32 cmn_sector = list_word(0, 0);
  const u32 cmn_size = list_word(0, 4);
  std::vector<u8> cmn = window_read(cmn_sector, (cmn_size + 2047) / 2048);
  cmn.resize(cmn_size);
  EXPECT_EQ(fpk_game_check(cmn), "");
  EXPECT_LE(read_le32(cmn, 4), kFpkGameMaxEntries);
  std::string message;
  const auto script = pack_entry(cmn, "2d/title/0000.seq", message);
  ASSERT_TRUE(script) << message;
  for (const BuiltInWord& w : title_menu_words()) ASSERT_EQ(read_le32(*script, w.offset), w.value) << w.offset;
  std::vector<u8> added = window_read(added_sector, 1);
  added.resize(added_size);
  EXPECT_EQ(pack_entry(added, "new.bin", message), bytes_of("added pack"));

  // A read that does not begin at 0 is not rewritten; the grown part reads as zeros.
  io(kLseek, {fd, 0, 12, 0, 0});
  const std::string tail = read_list(fd, 0x1000);
  ASSERT_EQ(tail.size(), disc_size + 136u - 12);
  EXPECT_EQ(tail.substr(disc_size - 12), std::string(136, '\0'));
}

class MergeOffIoTest : public MergedIoTest {
 protected:
  void SetUp() override {
    setenv("TALVOK_MERGE", "0", 1);
    MergedIoTest::SetUp();
  }
  void TearDown() override {
    MergedIoTest::TearDown();
    unsetenv("TALVOK_MERGE");
  }
  bool old_words() const override { return false; }
};

TEST_F(MergeOffIoTest, BuiltInsThatDoNotMatchLeaveTheDiscsPacks) {
  rt.memory.store32(0x08A10000, 0x11);
  const u32 fd = open(kList);
  EXPECT_EQ(disc_state().descriptors[fd].size, 12u + 136 * 2);  // no added pack
  EXPECT_EQ(rt.memory.load32(0x08A10000), 0x11u);
  testing::internal::CaptureStdout();
  const std::string list = read_list(fd, 0x1000);
  const std::string read_log = testing::internal::GetCapturedStdout();
  EXPECT_NE(read_log.find("[merge] section \"local multiplayer\" left off: disc0:/" + kCmn), std::string::npos)
      << read_log;
  const std::vector<std::string> path = {"PSP_GAME", "USRDIR", "data", "fpack", "sector.lst"};
  const IsoEntry* entry = mounted_image(rt).find_iso_entry(path);
  EXPECT_EQ(list, image.substr(std::size_t{entry->extent} * 2048, entry->size));
  EXPECT_NE(io_statistics_text().find("Merge: turned off by TALVOK_MERGE=0; on for built-in patches; 0 of 0 memory words changed\n"),
            std::string::npos);
}

// A sector.lst that ends the image: the growth is zeros, never a read past the image.
class ListAtImageEndTest : public MergedIoTest {
 protected:
  std::string disc_image() const override {
    disc_writer::IsoWriter iso;
    iso.add_file(kOther, write_fpk({{"x", "other", true}}));
    std::string built = iso.build_with_sector_list({kOther});
    const u32 list_bytes = 12 + 136;
    // The list is the last file: cut the image right after its bytes.
    test_support::cut_image(built, built.size() - 2048 + list_bytes);
    return built;
  }
};

TEST_F(ListAtImageEndTest, TheGrowthReadsAsZeros) {
  const u32 fd = open(kList);
  const std::vector<std::string> path = {"PSP_GAME", "USRDIR", "data", "fpack", "sector.lst"};
  const IsoEntry* entry = mounted_image(rt).find_iso_entry(path);
  ASSERT_EQ(std::size_t{entry->extent} * 2048 + entry->size, image.size());
  const std::string list = read_list(fd, 0x1000);
  ASSERT_EQ(list.size(), 12u + 136 * 2);
  EXPECT_EQ(rt.memory.read_string(kBuffer + 12 + 136, 128), "disc0:/PSP_GAME/USRDIR/data/fpack/new/0000.fpk");
  // At and past its end a read gives 0, as for any file, although that lies past the image.
  for (const u32 offset : {0u, 5000u}) {
    io(kLseek, {fd, 0, offset, 0, 2});
    io(kRead, {fd, kBuffer, 16});
    EXPECT_EQ(v0(), 0u) << offset;
  }
  EXPECT_FALSE(rt.stopped()) << rt.error_text();
}

}  // namespace
}  // namespace talvok::test
