/*
 * Checks the atomic file writers against a real temporary directory: content, permission bits and
 * failure results. Counting directory entries afterwards shows whether a write left a stray file
 * beside its target.
 */
#include "kelprun/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace kelprun {
namespace {

namespace fs = std::filesystem;

TEST(WriteFileAtomically, ReplacesTheWholeFileAndKeepsItsMode) {
  test_support::TempDir dir;
  // The old content is far longer than the new, so an overwrite without truncation would show.
  const fs::path file = dir.write_file("a.cfg", std::string(5000, 'x'));
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(write_file_atomically(file, "new\n"));
  EXPECT_EQ(test_support::read_file(file), "new\n");
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_TRUE(write_file_atomically(dir.path() / "b.cfg", ""));
  // Just a.cfg and b.cfg may remain; a leftover temporary file would make three.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(WriteFileAtomically, APrivateFileIsTheOwnersOnlyWhateverItWasBefore) {
  test_support::TempDir dir;
  const fs::path file = dir.write_file("secret.ini", "old\n");
  ASSERT_EQ(chmod(file.c_str(), 0644), 0);
  ASSERT_TRUE(write_private_file_atomically(file, "new\n"));
  ASSERT_TRUE(write_private_file_atomically(dir.path() / "fresh.ini", "x"));
  // One file existed with mode 0644 and the other is new; both must end as 0600.
  for (const fs::path& written : {file, dir.path() / "fresh.ini"}) {
    struct stat info {};
    ASSERT_EQ(stat(written.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << written;
  }
  EXPECT_EQ(test_support::read_file(file), "new\n");
}

TEST(WriteFileAtomically, FailsWithoutLeavingAnything) {
  test_support::TempDir dir;
  EXPECT_FALSE(write_file_atomically(dir.path() / "missing" / "a.cfg", "x"));
  EXPECT_FALSE(write_file_atomically({}, "x"));
  // A directory with content stands at the target path, so the write must fail and the content
  // survive.
  dir.write_file("folder/keep", "keep");
  EXPECT_FALSE(write_file_atomically(dir.path() / "folder", "x"));
  EXPECT_EQ(test_support::read_file(dir.path() / "folder" / "keep"), "keep");
  // The single entry is "folder": neither "missing" nor a temporary file was created.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kelprun
