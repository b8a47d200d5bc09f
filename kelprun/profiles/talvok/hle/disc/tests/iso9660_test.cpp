/*
 * Checks the low-level ISO9660 functions: reading one directory record, searching a path from the
 * root extent, and finding that root in the volume descriptor. Broken directories are built by
 * hand from record() and image_with_root(), and whole images come from the writer. The last test
 * compares the writer and the reader with xorriso, which runs as a child process. The search takes
 * the root's extent and size from its caller, so the hand-made images need no descriptor.
 */
#include "talvok/disc/iso9660.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc/disc_check.h"

namespace talvok::iso9660 {
namespace {

// Builds a directory record of 33 fixed bytes and the name, padded to an even length: "A" gives 34
// bytes, "EDGE" 33 + 4 + 1 = 38. A given length replaces this, to make records that are too short
// or too long. It is stored in one byte, so it must stay below 256.
std::string record(const std::string& id, u32 extent, u32 size, bool directory, std::size_t length = 0) {
  if (length == 0) length = 33 + id.size() + (id.size() % 2 == 0 ? 1 : 0);
  std::string r(length, '\0');
  r[0] = static_cast<char>(length);
  for (int i = 0; i < 4; ++i) {
    // Writes only the little-endian copy of both numbers. The big-endian copies that the format
    // also has stay 0.
    r[2 + i] = static_cast<char>((extent >> (8 * i)) & 0xFF);
    r[10 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  }
  r[25] = directory ? 2 : 0;
  r[32] = static_cast<char>(id.size());
  r.replace(33, id.size(), id);
  return r;
}

// An image whose root (sector 1, two sectors) holds the given bytes per sector.
std::istringstream image_with_root(const std::string& first, const std::string& second) {
  // Sector 0 stays empty, and sector 3 is the extent that most hand-made records point to.
  std::string image(4 * kSectorSize, '\0');
  image.replace(kSectorSize, first.size(), first);
  image.replace(2 * kSectorSize, second.size(), second);
  return std::istringstream(image);
}

TEST(FindIsoPath, WalksNestedFoldersWithoutRegardToCase) {
  test_support::IsoWriter writer;
  writer.add_file("PSP_GAME/SYSDIR/EBOOT.BIN", "boot");
  writer.add_file("PSP_GAME/PARAM.SFO", std::string(3000, 's'));
  writer.add_file("UMD_DATA.BIN", "umd");
  std::istringstream image(writer.build());
  std::vector<u8> descriptor(kSectorSize);
  ASSERT_TRUE(read_at(image, kPrimaryVolumeOffset, descriptor));
  const auto volume = parse_primary_volume(descriptor);
  ASSERT_TRUE(volume);

  const auto sfo = find_iso_path(image, volume->root_extent, volume->root_size, "psp_game/param.sfo");
  ASSERT_TRUE(sfo);
  EXPECT_EQ(sfo->size, 3000u);
  EXPECT_FALSE(sfo->is_directory);
  const auto sysdir = find_iso_path(image, volume->root_extent, volume->root_size, "PSP_GAME/SYSDIR");
  ASSERT_TRUE(sysdir);
  EXPECT_TRUE(sysdir->is_directory);
  std::string boot(4, '\0');
  // The extent counts sectors, and u64 keeps the product from overflowing 32 bits.
  ASSERT_TRUE(read_at(image, u64{find_iso_path(image, volume->root_extent, volume->root_size,
                                               "PSP_GAME/SYSDIR/EBOOT.BIN")->extent} * kSectorSize,
                      std::span(reinterpret_cast<u8*>(boot.data()), 4)));
  EXPECT_EQ(boot, "boot");

  // A missing name, a path that goes on below a file, the mere start of a name, and a version with
  // something after it.
  for (const char* missing : {"PSP_GAME/NOPE", "UMD_DATA.BIN/X", "PSP_GAM", "PSP_GAME/PARAM.SFO;1x"}) {
    EXPECT_FALSE(find_iso_path(image, volume->root_extent, volume->root_size, missing)) << missing;
  }
}

TEST(FindIsoPath, ABrokenRecordEndsOnlyItsBlock) {
  const std::string hidden = record("HIDDEN", 3, 10, false);
  // Five name characters need 38 bytes, but the record claims 34. HIDDEN follows intact at byte 34
  // and must still not be found, because the rest of the block is given up. TARGET is in the next
  // block and is found.
  const std::string too_short = record("BAD;1", 3, 10, false, 34);  // shorter than 33 + 5
  const std::string first = too_short + hidden;
  auto image = image_with_root(first, record("TARGET;1", 3, 10, false));
  EXPECT_FALSE(find_iso_path(image, 1, 2 * kSectorSize, "HIDDEN"));
  EXPECT_TRUE(find_iso_path(image, 1, 2 * kSectorSize, "TARGET"));

  // A record whose length runs past its block: fillers up to byte 2010, then a 40-byte record.
  std::string tail_block;
  for (int i = 0; i < 7; ++i) tail_block += record("F", 3, 10, false, 254);
  tail_block += record("F", 3, 10, false, 232);
  // Only 2048 - 2010 = 38 bytes are left for it. The whole name fits in them, so the stated length
  // of 40 is the only reason to refuse the record.
  tail_block += record("EDGE", 3, 10, false, 40).substr(0, kSectorSize - tail_block.size());
  ASSERT_EQ(tail_block.size(), kSectorSize);
  auto image2 = image_with_root(tail_block, record("TARGET", 3, 10, false));
  EXPECT_FALSE(find_iso_path(image2, 1, 2 * kSectorSize, "EDGE"));
  EXPECT_TRUE(find_iso_path(image2, 1, 2 * kSectorSize, "TARGET"));
}

TEST(FindIsoPath, RefusesHugeOrUnreadableDirectories) {
  auto image = image_with_root(record("A", 3, 10, false), "");
  EXPECT_TRUE(find_iso_path(image, 1, kSectorSize, "A"));
  // One byte over the limit of 0x40000, 256 KiB. The record is in the first sector, so the size
  // alone must stop the search.
  EXPECT_FALSE(find_iso_path(image, 1, 0x40001, "A"));
  EXPECT_FALSE(find_iso_path(image, 1, 8 * kSectorSize, "A"));  // reaches past the image
  // DIR points back at the root's own sector, which holds A. The search would succeed if the size
  // limit were applied only to the root.
  auto nested = image_with_root(record("DIR", 1, 0x40001, true) + record("A", 3, 10, false), "");
  EXPECT_FALSE(find_iso_path(nested, 1, kSectorSize, "DIR/A"));
}

TEST(ReadDirectoryRecord, Statuses) {
  std::string block(kSectorSize, '\0');
  const std::string good = record("NAME.BIN;1", 7, 99, false);
  block.replace(0, good.size(), good);
  // A view of block, not a copy, so the byte changed further down is seen through it.
  const auto bytes = std::span(reinterpret_cast<const u8*>(block.data()), block.size());
  DirectoryRecord r;
  ASSERT_EQ(read_directory_record(bytes, 0, r), RecordStatus::kRecord);
  EXPECT_EQ(r.extent, 7u);
  EXPECT_EQ(r.data_length, 99u);
  EXPECT_EQ(record_name(r.identifier), "NAME.BIN");
  // The byte after the record is 0, and a length of 0 means no more records in this block. The end
  // of the block itself gives the same status.
  EXPECT_EQ(read_directory_record(bytes, good.size(), r), RecordStatus::kEnd);
  EXPECT_EQ(read_directory_record(bytes, kSectorSize, r), RecordStatus::kEnd);
  // The record claims 40 bytes with 20 left, fewer than its 33 fixed bytes. This must count as
  // malformed, not as the end.
  block[kSectorSize - 20] = 40;  // head does not fit
  EXPECT_EQ(read_directory_record(bytes, kSectorSize - 20, r), RecordStatus::kMalformed);
}

// Runs a program found through PATH with its output thrown away. Returns its exit code, 127 if it
// could not be started, or -1 if a signal ended it.
int run(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit leaves without running the exit handlers or flushing
    // the buffers that the child shares with the test process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool have_xorriso() { return run({"xorriso", "-version"}) == 0; }

// The writer cross-checked against xorriso in both directions.
TEST(Xorriso, ReadsOurImagesAndWeReadItsImages) {
  if (!have_xorriso()) GTEST_SKIP() << "xorriso is not installed";
  test_support::TempDir dir;
  test_support::write_image(dir.path() / "ours.iso", test_support::build_game_disc());
  // xorriso copies files out of an image only with osirrox switched on.
  ASSERT_EQ(run({"xorriso", "-osirrox", "on", "-indev", (dir.path() / "ours.iso").string(), "-extract",
                 "/PSP_GAME/PARAM.SFO", (dir.path() / "PARAM.SFO").string()}),
            0);
  std::ifstream extracted(dir.path() / "PARAM.SFO", std::ios::binary);
  std::stringstream bytes;
  bytes << extracted.rdbuf();
  // PARAM.SFO holds the id without the hyphen, while UMD_DATA.BIN and the result of the check have
  // it with one.
  EXPECT_NE(bytes.str().find("QXRV52804"), std::string::npos);

  const auto tree = dir.path() / "tree";
  dir.write_file("tree/UMD_DATA.BIN", "QXRV-52804|0000000000000001|0001|G");
  // The extracted file goes into the new tree, so the second half needs the first to have worked.
  dir.write_file("tree/PSP_GAME/PARAM.SFO", bytes.str());
  ASSERT_EQ(run({"xorriso", "-outdev", (dir.path() / "theirs.iso").string(), "-map", tree.string(), "/"}), 0);
  const DiscCheck check = check_disc_image(dir.path() / "theirs.iso");
  EXPECT_EQ(check.state, 1) << check.message;
  EXPECT_EQ(check.disc_id, "QXRV-52804");
}

}  // namespace
}  // namespace talvok::iso9660
