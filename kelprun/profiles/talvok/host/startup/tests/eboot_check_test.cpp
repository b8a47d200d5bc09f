/*
 * Checks the search order, the three states with their messages, and the hashing of a changed
 * file. Each test works in temporary folders and uses the digest of a short text in place of a
 * real executable's.
 */
#include "eboot_check.h"

#include <gtest/gtest.h>

#include <thread>

#include "kelprun/sha256.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

TEST(EbootCheck, FindEbootOrder) {
  test_support::TempDir dir;
  EXPECT_EQ(find_eboot(dir.path()), fs::path());
  // Listed from the last choice to the first, so each file written must win over all those already
  // there.
  const char* names[] = {"QXRV52804_EBOOT.BIN", "EBOOT.BIN", "game/QXRV52804_EBOOT.BIN",
                         "game/EBOOT.BIN"};
  for (const char* name : names) {
    dir.write_file(name, "x");
    EXPECT_EQ(find_eboot(dir.path()), dir.path() / name);
  }
  fs::create_directories(dir.path() / "other" / "game" / "EBOOT.BIN");  // a folder: skipped
  EXPECT_EQ(find_eboot(dir.path() / "other"), fs::path());
}

TEST(EbootCheck, StatesAndMessages) {
  test_support::TempDir dir;
  const std::string good = "good executable";
  const std::string digest = kelprun::sha256_hex(
      std::span(reinterpret_cast<const kelprun::u8*>(good.data()), good.size()));
  // No path is given and the folder is still empty, so this checker has to search again at its
  // next check to find the file.
  EbootChecker checker(dir.path(), digest, {});
  // The old text proves that a missing file clears the message.
  std::string message = "stale";
  EXPECT_EQ(checker.check_eboot(message), EbootState::missing);
  EXPECT_EQ(message, "");

  dir.write_file("game/EBOOT.BIN", good);  // appears while the program waits
  EXPECT_EQ(checker.check_eboot(message), EbootState::ready);
  EXPECT_EQ(message, "game/EBOOT.BIN");

  // A given path is judged as it stands: the good game/EBOOT.BIN in the same folder is not used
  // instead.
  EbootChecker wrong(dir.path(), digest, dir.write_file("other.bin", "something else"));
  EXPECT_EQ(wrong.check_eboot(message), EbootState::wrong_file);
  EXPECT_EQ(message, "not the decrypted 1.0 EBOOT");

  test_support::TempDir elsewhere;
  EbootChecker outside(dir.path(), digest, elsewhere.write_file("EBOOT.BIN", good));
  EXPECT_EQ(outside.check_eboot(message), EbootState::ready);
  EXPECT_EQ(message, "EBOOT.BIN");  // outside the program folder: the file name alone
}

TEST(EbootCheck, HashesAgainOnlyWhenTheFileChanged) {
  test_support::TempDir dir;
  const std::string good = "good executable";
  const std::string digest = kelprun::sha256_hex(
      std::span(reinterpret_cast<const kelprun::u8*>(good.data()), good.size()));
  const fs::path path = dir.write_file("EBOOT.BIN", good);
  EbootChecker checker(dir.path(), digest, path);
  std::string message;
  EXPECT_EQ(checker.check_eboot(message), EbootState::ready);
  dir.write_file("EBOOT.BIN", "changed");
  // Moves the time on by five seconds, since two quick writes may get the same timestamp and the
  // checker would then keep its cached result.
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  EXPECT_EQ(checker.check_eboot(message), EbootState::wrong_file);
}

}  // namespace
}  // namespace talvok
