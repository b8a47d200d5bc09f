/*
 * Checks how the path of the disc image is kept in the settings file. Saving turns the path into a
 * relative or absolute form and rewrites the file with it as the last line. Loading turns the
 * stored text back into a path, starting from the program folder, so both sides must be given the
 * same folder.
 */
#include "talvok/disc/iso_path_setting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

class IsoPathSetting : public ::testing::Test {
 protected:
  // A program folder two levels below the temporary folder, so ".." and "../.." both exist.
  fs::path program() const { return dir_.path() / "apps" / "talvok"; }
  fs::path settings() const { return program() / "talvok-settings.cfg"; }
  void SetUp() override { fs::create_directories(program()); }

  test_support::TempDir dir_;
};

TEST_F(IsoPathSetting, ARememberedValueResolvesFromTheProgramFolder) {
  // An absolute value is kept. A relative one is joined to the program folder and its dots are
  // resolved as text, so "./game/../name.iso" works although no game folder exists. An empty value
  // stays empty and does not become the program folder.
  struct Case {
    const char* value;
    fs::path expected;
  };
  const Case cases[] = {
      {"/discs/second.iso", "/discs/second.iso"},
      {"game/name.iso", program() / "game/name.iso"},
      {"../name.iso", dir_.path() / "apps/name.iso"},
      {"./game/../name.iso", program() / "name.iso"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(iso_path_from_setting(c.value, program()), c.expected) << c.value;
}

TEST_F(IsoPathSetting, RelativeFormOnlyInsideTheProgramFolderOrDirectlyAboveIt) {
  const fs::path up_two = dir_.path() / "name.iso";
  const fs::path elsewhere = "/nonexistent-folder/discs/name.iso";
  EXPECT_EQ(relative_path_for_settings(program() / "game" / "name.iso", program()), "game/name.iso");
  EXPECT_EQ(relative_path_for_settings(program() / "name.iso", program()), "name.iso");
  EXPECT_EQ(relative_path_for_settings(program() / ".." / "name.iso", program()), "../name.iso");
  // This could be written as ../other/name.iso, but only a file directly in the folder above gets
  // the "../" form. Others are stored as absolute paths with links resolved, hence
  // weakly_canonical in the expected value.
  EXPECT_EQ(relative_path_for_settings(dir_.path() / "apps" / "other" / "name.iso", program()),
            fs::weakly_canonical(dir_.path() / "apps/other/name.iso").string());
  EXPECT_EQ(relative_path_for_settings(up_two, program()), fs::weakly_canonical(up_two).string());
  EXPECT_EQ(relative_path_for_settings(elsewhere, program()), elsewhere.string());
}

TEST_F(IsoPathSetting, SaveKeepsOtherLinesAndMovesTheImageLineToTheEnd) {
  // The unnamed stream closes at the end of this statement, so the text is on disk before the save
  // reads it. The save turns "\r\n" into "\n" and keeps the empty line, the line without "=" and
  // "x=iso_path=", where the key is not at the start.
  std::ofstream(settings(), std::ios::binary) << "render_scale=2\r\niso_path=/old.iso\nfullscreen=1\niso\n\nx=iso_path=\n";
  ASSERT_TRUE(save_iso_path(settings(), program() / "game" / "disc.iso", program()));
  EXPECT_EQ(test_support::read_file(settings()), "render_scale=2\nfullscreen=1\niso\n\nx=iso_path=\niso_path=game/disc.iso\n");
  // Nothing but the settings file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(program()), fs::directory_iterator()), 1);
}

TEST_F(IsoPathSetting, SaveCreatesAMissingFile) {
  ASSERT_TRUE(save_iso_path(settings(), dir_.path() / "apps" / "disc.iso", program()));
  EXPECT_EQ(test_support::read_file(settings()), "iso_path=../disc.iso\n");
}

TEST_F(IsoPathSetting, SaveReportsWhatItCouldNotWrite) {
  // An empty settings path means there is nowhere to write, and it must be reported like a failed
  // write.
  EXPECT_FALSE(save_iso_path({}, program() / "disc.iso", program()));
  EXPECT_FALSE(save_iso_path(program() / "no-such-folder" / "settings.cfg", program() / "disc.iso", program()));
  // A settings path that is a folder: the final rename fails and no temporary file stays.
  const fs::path folder = program() / "settings-folder";
  fs::create_directories(folder / "inside");
  EXPECT_FALSE(save_iso_path(folder, program() / "disc.iso", program()));
  // The one entry is settings-folder. The failed saves also did not create no-such-folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(program()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace talvok
