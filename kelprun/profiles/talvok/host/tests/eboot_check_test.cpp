/*
 * Checks how the game's executable is found in a folder and judged by its SHA-256 digest.
 * find_eboot goes by place and name alone. EbootCheck compares the digest with the expected one,
 * returns a state with a message to show, and keeps its answer until the path or the file's time
 * changes. The expected digests are taken from short text files, so no real executable is needed.
 */
#include "talvok/host/eboot_check.h"

#include <gtest/gtest.h>

#include "kelprun/error.h"
#include "kelprun/sha256.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

TEST(FindEboot, PrefersTheGameFolderAndThePlainName) {
  test_support::TempDir dir;
  EXPECT_TRUE(find_eboot(dir.path()).empty());
  // Files are added from the least preferred up, so each must displace the one before. The
  // prefixed name in game beats the plain name beside it, which shows that the place counts before
  // the name.
  dir.write_file("QXRV52804_EBOOT.BIN", "d");
  EXPECT_EQ(find_eboot(dir.path()), dir.path() / "QXRV52804_EBOOT.BIN");
  dir.write_file("EBOOT.BIN", "c");
  EXPECT_EQ(find_eboot(dir.path()), dir.path() / "EBOOT.BIN");
  dir.write_file("game/QXRV52804_EBOOT.BIN", "b");
  EXPECT_EQ(find_eboot(dir.path()), dir.path() / "game" / "QXRV52804_EBOOT.BIN");
  fs::create_directories(dir.path() / "game" / "EBOOT.BIN");  // a folder is no executable
  EXPECT_EQ(find_eboot(dir.path()), dir.path() / "game" / "QXRV52804_EBOOT.BIN");
}

class EbootCheckTest : public ::testing::Test {
 protected:
  std::string digest_of(const std::string& bytes) {
    // The source file stays in the checked folder; its name is not one that find_eboot accepts, so
    // the check can still report a missing executable.
    return kelprun::file_sha256(dir_.write_file("digest-source", bytes));
  }
  test_support::TempDir dir_;
};

TEST_F(EbootCheckTest, StatesAndMessages) {
  const std::string expected = digest_of("the executable");
  // With an empty path the check searches the folder itself, again at each call, so it notices a
  // file copied in later.
  EbootCheck check(dir_.path(), {}, expected);
  std::string message = "stale";
  EXPECT_EQ(check.check(message), EbootState::kMissing);
  EXPECT_EQ(message, "");

  dir_.write_file("game/EBOOT.BIN", "the executable");
  EXPECT_EQ(check.check(message), EbootState::kReady);  // copied in while the check was waiting
  EXPECT_EQ(message, "game/EBOOT.BIN");

  dir_.write_file("game/EBOOT.BIN", "another executable");
  // Two quick writes can get the same time stamp, and the cached state would then be returned; an
  // hour's difference rules that out.
  fs::last_write_time(dir_.path() / "game/EBOOT.BIN", fs::file_time_type::clock::now() + std::chrono::hours(1));
  EXPECT_EQ(check.check(message), EbootState::kWrongFile);
  EXPECT_EQ(message, "not the decrypted 1.0 EBOOT");
}

TEST_F(EbootCheckTest, HashesAgainOnlyWhenPathOrTimeChange) {
  const auto path = dir_.write_file("EBOOT.BIN", "the executable");
  EbootCheck check(dir_.path(), path, digest_of("the executable"));
  std::string message;
  ASSERT_EQ(check.check(message), EbootState::kReady);
  EXPECT_EQ(message, "EBOOT.BIN");

  const auto time = fs::last_write_time(path);
  dir_.write_file("EBOOT.BIN", "something else");
  // The old time is put back on new content, so only a second hash could reveal the change. kReady
  // therefore proves that none was made.
  fs::last_write_time(path, time);
  EXPECT_EQ(check.check(message), EbootState::kReady);  // same path and time: the cached state
  fs::last_write_time(path, time + std::chrono::seconds(5));
  EXPECT_EQ(check.check(message), EbootState::kWrongFile);
}

// A regular file whose reading fails (the process's own memory file reads nothing at 0): the
// check throws every time, never answering from a half-filled cache.
TEST_F(EbootCheckTest, AFileThatCannotBeReadThrowsAtEveryCheck) {
  EbootCheck check(dir_.path(), "/proc/self/mem", digest_of("the executable"));
  std::string message;
  EXPECT_THROW(check.check(message), kelprun::Error);
  EXPECT_THROW(check.check(message), kelprun::Error);
}

TEST_F(EbootCheckTest, AGivenPathOutsideTheFolderShowsItsName) {
  test_support::TempDir elsewhere;
  const auto path = elsewhere.write_file("mine.bin", "the executable");
  EbootCheck check(dir_.path(), path, digest_of("the executable"));
  std::string message;
  EXPECT_EQ(check.check(message), EbootState::kReady);
  // A path inside the folder is shown relative to it, as in game/EBOOT.BIN; one outside is cut to
  // its file name, while path() keeps it whole.
  EXPECT_EQ(message, "mine.bin");
  EXPECT_EQ(check.path(), path);
}

}  // namespace
}  // namespace talvok
