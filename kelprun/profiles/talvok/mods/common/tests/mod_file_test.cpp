/*
 * Checks how mod file values become paths and which files can be read, using a scratch folder made
 * before each fixture test and removed after it. Path joining runs from a table of refused, joined
 * and absolute results. Reading is tried on a regular file, a symlink, a FIFO, a folder and a
 * device.
 */
#include "talvok/mods/mod_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "talvok/mods/program_folder.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

class ModFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder;
    // remove_all clears what an earlier run with the same id left.
    folder_ = fs::path(::testing::TempDir()) / ("mod_file_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "sub");
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // test reads it.
  void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  fs::path folder_;
};

TEST_F(ModFile, ValuesStayInsideTheirFolder) {
  struct Case {
    const char* value;
    OutsideFolder outside;
    const char* joined;  // relative to the folder; "/" an absolute result; null: refused
  };
  // The depth decides: "sub/../a.png" goes 1, 0, 1 and is joined with its ".." kept, while
  // "sub/../../a.png" goes 1, 0, -1 and is refused.
  const Case cases[] = {
      {"a.png", OutsideFolder::refused, "a.png"},
      {"sub/a.png", OutsideFolder::refused, "sub/a.png"},
      {"sub/../a.png", OutsideFolder::refused, "sub/../a.png"},
      {"./a.png", OutsideFolder::refused, "./a.png"},
      {"../a.png", OutsideFolder::refused, nullptr},
      {"sub/../../a.png", OutsideFolder::refused, nullptr},
      {"..", OutsideFolder::refused, nullptr},
      {"/etc/passwd", OutsideFolder::refused, nullptr},
      {"/pictures/a.png", OutsideFolder::absolute_allowed, "/"},
      {"../a.png", OutsideFolder::absolute_allowed, nullptr},
      {"", OutsideFolder::absolute_allowed, nullptr},
      {"\xFF.png", OutsideFolder::refused, nullptr},
  };
  for (const Case& c : cases) {
    const auto path = mod_file_path(folder_, c.value, c.outside);
    if (c.joined == nullptr) {
      EXPECT_FALSE(path.has_value()) << c.value;
    } else if (std::string(c.joined) == "/") {
      EXPECT_EQ(path, fs::path(c.value)) << c.value;
    } else {
      EXPECT_EQ(path, folder_ / c.joined) << c.value;
    }
  }
}

TEST_F(ModFile, ReadsRegularFilesOnly) {
  write(folder_ / "list.ini", "abc");
  // Nobody writes to this FIFO, so a blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink(folder_ / "list.ini", folder_ / "link.ini");
  EXPECT_EQ(read_mod_file(folder_ / "list.ini", 100), "abc");
  EXPECT_EQ(read_mod_file(folder_ / "link.ini", 100), "abc");
  // The limit is inclusive: three bytes pass a limit of 3.
  EXPECT_EQ(read_mod_file(folder_ / "list.ini", 3), "abc");
  EXPECT_FALSE(read_mod_file(folder_ / "list.ini", 2).has_value());  // above the limit
  EXPECT_FALSE(read_mod_file(folder_ / "fifo", 100).has_value());    // returns at once
  EXPECT_FALSE(read_mod_file(folder_ / "sub", 100).has_value());
  EXPECT_FALSE(read_mod_file(folder_ / "missing", 100).has_value());
  // A device that never runs out of bytes; it is refused for its type, not its length.
  EXPECT_FALSE(read_mod_file("/dev/zero", 100).has_value());
  EXPECT_TRUE(is_regular_mod_file(folder_ / "list.ini"));
  EXPECT_FALSE(is_regular_mod_file(folder_ / "fifo"));
  EXPECT_FALSE(is_regular_mod_file(folder_ / "sub"));
}

TEST(ProgramFolder, IsTheTestProgramsFolder) {
  const fs::path folder = program_folder();
  EXPECT_TRUE(fs::is_directory(folder));
  // The name must match the test program's own file name, so renaming the build target means
  // changing it here.
  EXPECT_TRUE(fs::exists(folder / "talvok_mods_common_tests"));
}

}  // namespace
}  // namespace talvok
