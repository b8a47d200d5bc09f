// The disc image chooser on folders the test makes: the order and the filter, moving by rows,
// pages and the ends, the mouse, going up and in, the pick checked again, folders that cannot
// be read and folders of more entries than it lists.
#include "talvok/file_chooser/file_chooser.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"
#include "talvok/file_chooser/file_chooser_frame.h"
#include "talvok/input/menu_buttons.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names(const FileChooser& chooser) {
  std::vector<std::string> out;
  for (const ChooserEntry& e : chooser.entries) out.push_back(e.name);
  return out;
}

ChooserInput pressed(u32 buttons) {
  ChooserInput input;
  input.buttons = buttons;
  return input;
}

// Rows of the list at 480 x 272: row r's middle.
ChooserInput click_row(int row, int clicks) {
  // The numbers repeat the list's top and row height, which are private to the drawing code, so a
  // change of layout there must be made here too. Row 4 gives y = 48 + 52 + 6 = 106.
  ChooserInput input;
  input.clicked = true;
  input.x = 100;
  input.y = 48 + 13 * row + 6;
  input.clicks = clicks;
  return input;
}

// Gives each test a fresh folder with three visible folders, three ISO files in mixed case, two
// other files and two dot entries. Unfiltered, the dot entries stay hidden; "iso" has no dot and
// shows only with all files. The tests below rely on the resulting indices: 0 is "..", 1 to 3 the
// folders, 4 to 6 the ISO files.
class FileChooserTest : public ::testing::Test {
 protected:
  FileChooserTest() {
    for (const char* folder : {"discs", "Backups", "alpha", ".hidden_folder"}) fs::create_directories(dir_.path() / folder);
    for (const char* file : {"b.ISO", "A.iso", "notes.txt", "c.Iso", ".secret.iso", "iso"}) dir_.write_file(file, "x");
  }
  test_support::TempDir dir_;
  FileChooser chooser_;
  fs::path picked_;
};

TEST_F(FileChooserTest, ListsTheParentThenFoldersThenIsoFilesEachInOrderIgnoringCase) {
  open_chooser_folder(chooser_, dir_.path());
  // Plain byte order would put "Backups" before "alpha", so this fails if the case folding is
  // lost.
  EXPECT_EQ(names(chooser_), (std::vector<std::string>{"..", "alpha", "Backups", "discs", "A.iso", "b.ISO", "c.Iso"}));
  EXPECT_EQ(chooser_.selected, 1);  // the first entry past ".."
  EXPECT_TRUE(chooser_.message.empty());
  // Triangle switches to all files and back.
  step_chooser(chooser_, pressed(kMenuTriangle), picked_);
  EXPECT_FALSE(chooser_.iso_only);
  EXPECT_EQ(names(chooser_), (std::vector<std::string>{"..", "alpha", "Backups", "discs", "A.iso", "b.ISO", "c.Iso",
                                                       "iso", "notes.txt"}));
  step_chooser(chooser_, pressed(kMenuTriangle), picked_);
  EXPECT_EQ(chooser_.entries.size(), 7u);
  // At the root there is no "..".
  open_chooser_folder(chooser_, "/");
  // Stops the test here if the list is empty, since the next line reads its first entry.
  ASSERT_FALSE(chooser_.entries.empty());
  EXPECT_NE(chooser_.entries[0].name, "..");
}

TEST_F(FileChooserTest, KeysMoveOpenGoUpPickAndCancel) {
  open_chooser_folder(chooser_, dir_.path());
  EXPECT_EQ(step_chooser(chooser_, pressed(kMenuDown), picked_), ChooserOutcome::going_on);
  // From entry 1, where opening the folder puts the selection.
  EXPECT_EQ(chooser_.selected, 2);
  ChooserInput end;
  end.end = true;
  step_chooser(chooser_, end, picked_);
  EXPECT_EQ(chooser_.selected, 6);
  step_chooser(chooser_, pressed(kMenuDown), picked_);
  EXPECT_EQ(chooser_.selected, 6);  // no wrap at the end
  ChooserInput home;
  home.home = true;
  step_chooser(chooser_, home, picked_);
  EXPECT_EQ(chooser_.selected, 0);
  // Into "discs" and back up with SELECT: the folder left is selected.
  for (int i = 0; i < 3; ++i) step_chooser(chooser_, pressed(kMenuDown), picked_);
  step_chooser(chooser_, pressed(kMenuConfirm), picked_);
  EXPECT_EQ(chooser_.folder, dir_.path() / "discs");
  // An empty folder still offers the way up, and its ".." is the selected entry.
  EXPECT_EQ(names(chooser_), (std::vector<std::string>{".."}));
  step_chooser(chooser_, pressed(kMenuSelect), picked_);
  EXPECT_EQ(chooser_.folder, dir_.path());
  // Without the search in go_up the selection would be on "alpha", the first entry past "..".
  EXPECT_EQ(chooser_.entries[static_cast<std::size_t>(chooser_.selected)].name, "discs");
  // Confirm on a file picks it; back cancels, and ignores what else the frame held.
  chooser_.selected = 5;
  EXPECT_EQ(step_chooser(chooser_, pressed(kMenuConfirm), picked_), ChooserOutcome::picked);
  EXPECT_EQ(picked_, dir_.path() / "b.ISO");
  // Confirm alone would pick the file again, so this shows that back is tested first.
  EXPECT_EQ(step_chooser(chooser_, pressed(kMenuBack | kMenuConfirm), picked_), ChooserOutcome::cancelled);
}

TEST_F(FileChooserTest, TheMouseSelectsOpensWithADoubleClickAndPressesTheButtons) {
  open_chooser_folder(chooser_, dir_.path());
  // One click only selects; the double click below also confirms.
  EXPECT_EQ(step_chooser(chooser_, click_row(4, 1), picked_), ChooserOutcome::going_on);
  EXPECT_EQ(chooser_.selected, 4);
  EXPECT_EQ(step_chooser(chooser_, click_row(6, 2), picked_), ChooserOutcome::picked);
  EXPECT_EQ(picked_, dir_.path() / "c.Iso");
  // A double click on a folder opens it; a click past the last row does nothing.
  EXPECT_EQ(step_chooser(chooser_, click_row(3, 2), picked_), ChooserOutcome::going_on);
  EXPECT_EQ(chooser_.folder, dir_.path() / "discs");
  // The open folder holds just "..", so row 9 has no entry and the selection stays at 0.
  EXPECT_EQ(step_chooser(chooser_, click_row(9, 1), picked_), ChooserOutcome::going_on);
  EXPECT_EQ(chooser_.selected, 0);
  ChooserInput cancel;
  cancel.clicked = true;
  // Inside Cancel, which spans x 396 to 465 and y 246 to 265.
  cancel.x = 400;
  cancel.y = 250;
  EXPECT_EQ(chooser_button_at(cancel.x, cancel.y), 1);
  EXPECT_EQ(step_chooser(chooser_, cancel, picked_), ChooserOutcome::cancelled);
  // Open acts on the selection: ".." goes up.
  ChooserInput open = cancel;
  // Same height, but within Open's 320 to 389.
  open.x = 330;
  EXPECT_EQ(step_chooser(chooser_, open, picked_), ChooserOutcome::going_on);
  EXPECT_EQ(chooser_.folder, dir_.path());
}

TEST_F(FileChooserTest, PagesTheWheelAndTheViewOverALongFolder) {
  for (int i = 0; i < 40; ++i) dir_.write_file("disc" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".iso", "x");
  open_chooser_folder(chooser_, dir_.path());
  const int count = static_cast<int>(chooser_.entries.size());
  // The 40 new files join "..", three folders and the three ISO files of the fixture.
  ASSERT_EQ(count, 47);
  step_chooser(chooser_, pressed(kMenuR), picked_);
  // One page down from entry 1 is 15, which becomes the last visible row, so top is 2.
  EXPECT_EQ(chooser_.selected, 1 + kChooserRows);
  EXPECT_EQ(chooser_.top, chooser_.selected - kChooserRows + 1);
  ChooserInput page_down;
  page_down.page_down = true;
  step_chooser(chooser_, page_down, picked_);
  EXPECT_EQ(chooser_.selected, 1 + 2 * kChooserRows);
  // From 29 these two pages go to 43 and then to 57, which is held at the last entry, 46, with top
  // at 33.
  step_chooser(chooser_, page_down, picked_);
  step_chooser(chooser_, page_down, picked_);
  EXPECT_EQ(chooser_.selected, count - 1);
  EXPECT_EQ(chooser_.top, count - kChooserRows);
  step_chooser(chooser_, pressed(kMenuL), picked_);
  // Entry 32 lies just above the old top of 33, so the view follows it and top becomes 32.
  EXPECT_EQ(chooser_.selected, count - 1 - kChooserRows);
  // The wheel turned away scrolls up by three rows a notch, the selection kept in view.
  const int top = chooser_.top;
  ChooserInput wheel;
  wheel.wheel = 5;
  step_chooser(chooser_, wheel, picked_);
  // Top goes from 32 to 17, and the selection is pulled from 32 to 30, the last visible row.
  EXPECT_EQ(chooser_.top, top - 15);
  EXPECT_LT(chooser_.selected, chooser_.top + kChooserRows);
  // Far more notches than there are rows, to check that the view stops at its last page.
  wheel.wheel = -100;
  step_chooser(chooser_, wheel, picked_);
  EXPECT_EQ(chooser_.top, count - kChooserRows);
}

TEST_F(FileChooserTest, APickThatVanishedSaysWhyAndTheFolderIsListedAgain) {
  open_chooser_folder(chooser_, dir_.path());
  chooser_.selected = 4;  // A.iso
  // Removed behind the chooser's back: its list still holds the entry until the pick fails.
  fs::remove(dir_.path() / "A.iso");
  EXPECT_EQ(step_chooser(chooser_, pressed(kMenuConfirm), picked_), ChooserOutcome::going_on);
  EXPECT_EQ(chooser_.message, "A.iso is not there any more");
  EXPECT_EQ(names(chooser_), (std::vector<std::string>{"..", "alpha", "Backups", "discs", "b.ISO", "c.Iso"}));
  // A folder that turns up under a file's name is no file.
  chooser_.selected = 4;
  fs::remove(dir_.path() / "b.ISO");
  fs::create_directory(dir_.path() / "b.ISO");
  // The entry must count as a file here, or confirm would open the folder without checking the
  // pick.
  chooser_.entries[4].folder = false;
  step_chooser(chooser_, pressed(kMenuConfirm), picked_);
  EXPECT_EQ(chooser_.message, "b.ISO is not a file");
}

TEST_F(FileChooserTest, AFolderThatCannotBeReadKeepsItsParentAndSaysWhy) {
  // Opening a regular file as a folder is a read failure that needs no change of permissions.
  open_chooser_folder(chooser_, dir_.path() / "notes.txt");
  EXPECT_EQ(names(chooser_), (std::vector<std::string>{".."}));
  EXPECT_EQ(chooser_.message.rfind("This folder cannot be read: ", 0), 0u) << chooser_.message;
  // The selection is on "..", so confirm goes up, and the successful listing clears the message.
  step_chooser(chooser_, pressed(kMenuConfirm), picked_);
  EXPECT_EQ(chooser_.folder, dir_.path());
  EXPECT_TRUE(chooser_.message.empty());
}

TEST(FileChooserLimits, AFolderOfMoreThanTwentyThousandEntriesListsTwentyThousand) {
  test_support::TempDir dir;
  // Runs to the limit inclusive, making 20,001 empty files, one more than is listed. Each
  // temporary stream creates its file and closes it at once.
  for (std::size_t i = 0; i <= kChooserMaxEntries; ++i) std::ofstream(dir.path() / (std::to_string(i) + ".iso"));
  FileChooser chooser;
  open_chooser_folder(chooser, dir.path());
  EXPECT_EQ(chooser.entries.size(), kChooserMaxEntries + 1);  // and ".."
  EXPECT_TRUE(chooser.truncated);
  EXPECT_EQ(chooser.message, "Only the first 20,000 entries of this folder are listed.");
}

TEST(FileChooserNames, InvalidUtf8ShowsAsReplacementCharacters) {
  // The broken cases give one replacement per byte, as decoding restarts one byte after a failure.
  // "cut" ends in two bytes of a three-byte sequence, "over" spells 0x2F in two bytes where one
  // would do, and "surrogate" encodes 0xD800.
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"plain.iso", "plain.iso"},
      {"caf\xC3\xA9.iso", "caf\xC3\xA9.iso"},
      {"bad\xFF.iso", "bad\xEF\xBF\xBD.iso"},
      {"cut\xE3\x81", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"over\xC0\xAF", "over\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate\xED\xA0\x80", "surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(display_name(c.bytes), c.shown) << c.bytes;
}

TEST(FileChooserStart, TheFirstFolderThereOfStartHomeAndProgram) {
  test_support::TempDir dir;
  const fs::path missing = dir.path() / "gone";
  // The start folder is missing, so home is taken although the program folder exists too.
  EXPECT_EQ(chooser_start_folder(missing, dir.path(), "/"), dir.path());
  // An empty start path is passed over just like a missing one.
  EXPECT_EQ(chooser_start_folder({}, missing, dir.path()), dir.path());
  // All three exist here, and the first wins.
  EXPECT_EQ(chooser_start_folder(dir.path(), "/", "/"), dir.path());
}

}  // namespace
}  // namespace talvok
