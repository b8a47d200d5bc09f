/*
 * Checks which disc image a start picks and when that choice is written to the settings file. An
 * image given by option, argument or TALVOK_ISO comes first, then the remembered iso_path, then a
 * search of the program's folder. find_start_disc_image only marks an image as found, and
 * remember_found_image saves it in a separate call. remember_iso_path checks and saves in one go,
 * for an image picked on the setup screen.
 */
#include "talvok/host/disc_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kelprun/runtime.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/settings/settings_file.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

class DiscChoiceTest : public ::testing::Test {
 protected:
  // The variable outranks the settings and the search, so a value from the user's shell or an
  // earlier test would change the results.
  void SetUp() override { unsetenv("TALVOK_ISO"); }
  void TearDown() override { unsetenv("TALVOK_ISO"); }
  fs::path settings() const { return dir_.path() / "talvok-settings.cfg"; }
  // The settings file as the program's start reads it, once.
  SettingsState& loaded() {
    // The record is emptied first, so that a path from an earlier read cannot stand in for what
    // the file says now.
    record_.reset();
    record_.path = settings();
    read_settings(record_);
    return record_;
  }
  fs::path place_disc(const std::string& name) const {
    return test_support::write_image(dir_.path() / name, test_support::build_game_disc());
  }
  // Settings are loaded anew at each call, so one call acts as one program start; log is replaced,
  // not added to.
  DiscChoice choose(const std::string& iso, const std::vector<std::string>& args, std::string& log,
                    bool determinism = false) {
    std::ostringstream out;
    DiscChoice choice = find_start_disc_image(iso, args, loaded(), dir_.path(), determinism, out);
    log = out.str();
    return choice;
  }
  test_support::TempDir dir_;
  SettingsState record_;
};

TEST_F(DiscChoiceTest, AGivenImageWinsInItsOrder) {
  // A usable image lies in the folder, so the later check that found is false shows that the
  // search did not supply the result.
  place_disc("beside.iso");
  setenv("TALVOK_ISO", "/env.iso", 1);
  std::string log;
  // From here on the strongest source is dropped at each call: first the option, then the argument
  // after the executable, which leaves the variable.
  DiscChoice c = choose("/option.iso", {"tn", "EBOOT.BIN", "/arg.iso"}, log);
  EXPECT_EQ(c.image, "/option.iso");
  EXPECT_TRUE(c.given);
  c = choose("", {"tn", "EBOOT.BIN", "/arg.iso"}, log);
  EXPECT_EQ(c.image, "/arg.iso");
  c = choose("", {"tn", "EBOOT.BIN"}, log);
  EXPECT_EQ(c.image, "/env.iso");
  EXPECT_TRUE(c.given);
  EXPECT_FALSE(c.found);
  EXPECT_EQ(log, "");
}

TEST_F(DiscChoiceTest, TheSearchFindsAnImageThatIsSavedOnceAndReadBack) {
  const fs::path disc = place_disc("game/talvok.iso");
  // An unrelated setting is there to show that saving adds iso_path and keeps the other lines.
  std::ofstream(settings()) << "fullscreen=1\n";
  std::string log;
  DiscChoice c = choose("", {"tn"}, log);
  EXPECT_EQ(c.image, disc);
  EXPECT_TRUE(c.found);
  EXPECT_FALSE(c.given);
  EXPECT_EQ(log, "[setup] found the disc image talvok.iso\n");

  std::ostringstream saved;
  // The path is saved relative to the program's folder, and the next start joins it to that folder
  // again.
  remember_found_image(c, record_, dir_.path(), saved);
  EXPECT_EQ(saved.str(), "[setup] remembered iso_path=game/talvok.iso in " + settings().string() + "\n");
  EXPECT_EQ(test_support::read_file(settings()), "fullscreen=1\niso_path=game/talvok.iso\n");
  EXPECT_EQ(record_.iso_path, "game/talvok.iso") << "a later rewrite of the file keeps it";

  // The next start takes it from the settings file and writes nothing.
  c = choose("", {"tn"}, log);
  EXPECT_EQ(c.image, dir_.path() / "game" / "talvok.iso");
  EXPECT_FALSE(c.found);
  EXPECT_EQ(log, "");
  std::ostringstream again;
  // The image came from the settings, so found is false and there is nothing to save.
  remember_found_image(c, record_, dir_.path(), again);
  EXPECT_EQ(again.str(), "");
}

TEST_F(DiscChoiceTest, TheRememberedImageComesFromTheLoadedRecordNotAnotherRead) {
  const fs::path disc = place_disc("game/talvok.iso");
  std::ofstream(settings()) << "iso_path=game/talvok.iso\n";
  SettingsState& record = loaded();
  // With the file gone, only the loaded record can still supply the path. The search could reach
  // the same image, so the false found flag and the empty log are what tell the two apart.
  fs::remove(settings());
  std::ostringstream out;
  const DiscChoice c = find_start_disc_image("", {"tn"}, record, dir_.path(), false, out);
  EXPECT_EQ(c.image, dir_.path() / "game" / "talvok.iso");
  EXPECT_FALSE(c.found);
  EXPECT_EQ(out.str(), "");
}

TEST_F(DiscChoiceTest, AnUnusableRememberedImageIsReportedAndSearchedPast) {
  std::ofstream(settings()) << "iso_path=gone.iso\n";
  std::string log;
  DiscChoice c = choose("", {"tn"}, log);
  EXPECT_TRUE(c.image.empty());
  EXPECT_EQ(log, "[setup] iso_path= in " + settings().string() + " is not a usable image: file not found\n");
  // With determinism on, the same bad path gives no image and no message.
  c = choose("", {"tn"}, log, /*determinism=*/true);
  EXPECT_TRUE(c.image.empty());
  EXPECT_EQ(log, "");
}

TEST_F(DiscChoiceTest, TheSetupScreensChoiceIsCheckedAndSaved) {
  kelprun::Runtime runtime(0x2000000);
  DiscChoice choice;
  // Set beforehand to show that a picked image clears it, so the choice no longer counts as one
  // made by the search.
  choice.found = true;
  const fs::path disc = place_disc("game/picked.iso");
  SettingsState& record = loaded();
  EXPECT_EQ(remember_iso_path(choice, runtime, disc, record, dir_.path()),
            "Disc checked: QXRV-52804 v1.01. Saved as iso_path=game/picked.iso");
  EXPECT_EQ(record.iso_path, "game/picked.iso");
  EXPECT_EQ(runtime.disc_image_path(), disc);
  EXPECT_FALSE(choice.found);
  EXPECT_EQ(test_support::read_file(settings()), "iso_path=game/picked.iso\n");

  // A refused file still becomes the choice's image; the returned message carries the reason.
  EXPECT_EQ(remember_iso_path(choice, runtime, dir_.path() / "none.iso", record, dir_.path()),
            "That file cannot be used: file not found.");
  EXPECT_EQ(choice.image, dir_.path() / "none.iso");

  // The folder does not exist, so the disc passes its check but the write fails, and the message
  // has to tell both.
  record.path = dir_.path() / "missing" / "settings.cfg";
  EXPECT_EQ(remember_iso_path(choice, runtime, disc, record, dir_.path()),
            "Disc checked (QXRV-52804 v1.01); the settings file could not be written.");
  EXPECT_EQ(record.iso_path, "game/picked.iso") << "a failed save leaves the record as it was";
}

}  // namespace
}  // namespace talvok
