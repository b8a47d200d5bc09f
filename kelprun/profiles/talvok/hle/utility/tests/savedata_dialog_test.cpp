/*
 * Runs the save data dialog on a booted test kernel with a temporary memory stick folder, and
 * checks the files, the request fields and the counters it leaves. A test fills the request in
 * guest memory, starts the dialog, sets the status to running by hand and then calls update until
 * the dialog finishes or the run stops. Results come back through the request's result field,
 * while a refused start answers with an error code of its own. The dialog is global state, so
 * tests with several cases reset and reinstall the utility between them.
 */
#include "talvok/utility/savedata_dialog.h"

#include <gtest/gtest.h>

#include <fstream>

#include "kelprun/runtime.h"
#include "savedata_request.h"
#include "support/booted_kernel.h"
#include "support/temp_dir.h"
#include "talvok/utility/savedata_store.h"
#include "talvok/utility/utility.h"

namespace talvok {
namespace {

using kelprun::u32;
using namespace savedata_request;

constexpr u32 kRequest = 0x08900000;

class SavedataDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::boot_test_kernel(rt);
    reset_utility();
    install_utility(rt);
    set_memstick_dir(dir.path());
    rt.memory.zero(kRequest, kSizeFull);
    rt.memory.store32(kRequest + kSize, kSizeFull);
    // The game name is the first part of the save's folder name: with save name 0000 the folder is
    // QXRV528040000.
    write_text_field(rt.memory, kRequest + kGameName, kGameNameWidth, "QXRV52804");
  }
  void TearDown() override {
    reset_utility();
    test_support::end_test_kernel();
  }

  test_support::TempDir dir;
  kelprun::Runtime rt{0x2000000};
};

TEST(SavedataNames, PathNamesAndModeNames) {
  // Only the exact names . and .. and names with a slash or backslash are bad. Dots elsewhere are
  // fine, and the empty name is allowed because a save may have no name part.
  const struct {
    const char* name;
    bool bad;
  } names[] = {{"", false}, {"0000", false}, {"...", false}, {"a.b", false}, {".", true},
               {"..", true}, {"a/b", true},  {"a\\b", true}, {"/", true}};
  for (const auto& n : names) EXPECT_EQ(bad_path_name(n.name), n.bad) << n.name;
  EXPECT_STREQ(savedata_mode_name(0), "AUTOLOAD");
  EXPECT_STREQ(savedata_mode_name(7), "LISTALLDELETE");
  EXPECT_STREQ(savedata_mode_name(22), "GETSIZE");
  // 22 is the last mode with a name, so 23 is the first to fall back.
  EXPECT_STREQ(savedata_mode_name(23), "UNKNOWN");
}

TEST_F(SavedataDialogTest, AModeWithoutAnAnswerStopsTheRun) {
  write_text_field(rt.memory, kRequest + kSaveName, kSaveNameWidth, "0000");
  rt.memory.store32(kRequest + kMode, 9);
  ASSERT_EQ(start_savedata(rt, kRequest), 0u);
  EXPECT_NE(utility_stats().find("status initialize, mode 9 (AUTODELETE), request 0x08900000\n"), std::string::npos)
      << utility_stats();
  utility_state().savedata.status = DialogStatus::kRunning;  // as the open delay's event leaves it
  // The call itself still returns 0; the unanswered mode shows in the stopped runtime and its
  // error text.
  EXPECT_EQ(sceUtilitySavedataUpdate(rt, 1), 0u);
  EXPECT_TRUE(rt.stopped());
  EXPECT_EQ(rt.error_text(), "sceUtilitySavedataUpdate for mode 9 (AUTODELETE) is not implemented");
}

TEST_F(SavedataDialogTest, TheSizeQueryEndsWithZeroAndTheDeleteDialogDeletesNothing) {
  const std::filesystem::path save = dir.path() / "PSP" / "SAVEDATA" / "QXRV528040000";
  std::filesystem::create_directories(save);
  write_text_field(rt.memory, kRequest + kSaveName, kSaveNameWidth, "0000");
  // The size query ends with result 0 and the delete dialog with 1. Both run against the same
  // folder, which must still exist after each.
  for (const auto& [mode, result] : {std::pair{kSavedataModeSizes, 0u}, std::pair{kSavedataModeDeleteAll, 1u}}) {
    reset_utility();
    install_utility(rt);
    rt.memory.store32(kRequest + kMode, mode);
    // The size query's expected result is 0, so the field starts with another value to show that
    // the zero was written.
    rt.memory.store32(kRequest + kResult, 0x55555555);
    ASSERT_EQ(start_savedata(rt, kRequest), 0u) << mode;
    utility_state().savedata.status = DialogStatus::kRunning;  // as the open delay's event leaves it
    // Two updates are enough to finish either mode; the second must also answer 0.
    EXPECT_EQ(sceUtilitySavedataUpdate(rt, 1), 0u);
    EXPECT_EQ(sceUtilitySavedataUpdate(rt, 1), 0u);
    EXPECT_FALSE(rt.stopped()) << rt.error_text();
    EXPECT_EQ(utility_state().savedata.status, DialogStatus::kFinished) << mode;
    EXPECT_EQ(rt.memory.load32(kRequest + kResult), result) << mode;
    EXPECT_TRUE(std::filesystem::exists(save)) << mode;
  }
}

// The list and the data buffer sit above the request in the same stretch of guest memory. The
// 0x400 bytes cleared for the list end at 0xC00, below the buffer at 0x1000.
constexpr u32 kList = kRequest + 0x800;
constexpr u32 kBuffer = kRequest + 0x1000;
constexpr u32 kBufferBytes = 0x100;

struct ListCase {
  const char* name;
  u32 mode;
  std::vector<std::string> list;
  u32 result;
  std::string chosen;  // the save name the request holds afterwards
};

// The list modes show no list: each answers by the names it is given, in order.
TEST_F(SavedataDialogTest, TheListModesChooseByTheirListsOrder) {
  const std::filesystem::path saves = dir.path() / "PSP" / "SAVEDATA";
  std::filesystem::create_directories(saves / "QXRV528040002");  // a save without its data file
  // The game's folder without a save name holds a data file that no list names.
  std::filesystem::create_directories(saves / "QXRV52804");
  std::ofstream(saves / "QXRV52804" / "DATA.BIN") << "unnamed";
  // The cases build on one another through the shared folder: the save writes 0003, the load finds
  // it, and the delete must leave it. The load passes over 0002, which has no data file, and the
  // bad path name .. before it reaches 0003. With no usable save the request keeps its name 0000.
  const ListCase cases[] = {
      {"a list save takes the first name", kSavedataModeListSave, {"0003", "0001"}, 0, "0003"},
      {"a list load passes over a save without its file", kSavedataModeListLoad, {"0002", "..", "0003"}, 0, "0003"},
      {"a list load with no save", kSavedataModeListLoad, {"0005", "0002"}, kSavedataNoData, "0000"},
      {"a list delete deletes nothing", kSavedataModeListDelete, {"0003"}, 1, "0000"},
  };
  const std::vector<kelprun::u8> data = {'T', 'A', 'L', 'V', 'O', 'K', 0, 7};
  for (const ListCase& c : cases) {
    reset_utility();
    install_utility(rt);
    // A shorter list must not be followed by names left from the case before it.
    rt.memory.zero(kList, 0x400);
    for (std::size_t n = 0; n < c.list.size(); ++n) {
      write_text_field(rt.memory, kList + static_cast<u32>(n) * kSaveNameWidth, kSaveNameWidth, c.list[n]);
    }
    // Starts empty except for a save, so bytes found after a load can have come only from the
    // file.
    rt.memory.zero(kBuffer, kBufferBytes);
    if (c.mode == kSavedataModeListSave) rt.memory.copy_in(kBuffer, data);
    // The first case leaves 0003 in this field; without the reset, the later cases could not show
    // whether a name was chosen.
    write_text_field(rt.memory, kRequest + kSaveName, kSaveNameWidth, "0000");
    write_text_field(rt.memory, kRequest + kFileName, kFileNameWidth, "DATA.BIN");
    rt.memory.store32(kRequest + kMode, c.mode);
    rt.memory.store32(kRequest + kSaveNameList, kList);
    rt.memory.store32(kRequest + kDataBuffer, kBuffer);
    rt.memory.store32(kRequest + kDataBufferSize, kBufferBytes);
    // A save gives the 8 bytes to write. A load starts from 0, with only the buffer's capacity
    // set.
    rt.memory.store32(kRequest + kDataSize, c.mode == kSavedataModeListSave ? 8 : 0);
    rt.memory.store8(kRequest + kKey, 0x5A);
    ASSERT_EQ(start_savedata(rt, kRequest), 0u) << c.name;
    utility_state().savedata.status = DialogStatus::kRunning;  // as the open delay's event leaves it
    // The number of updates a mode needs is left open; the limit of 100 keeps a dialog that never
    // finishes from hanging the test.
    for (int update = 0; update < 100 && utility_state().savedata.status == DialogStatus::kRunning; ++update) {
      sceUtilitySavedataUpdate(rt, 1);
    }
    EXPECT_FALSE(rt.stopped()) << c.name << ": " << rt.error_text();
    EXPECT_EQ(utility_state().savedata.status, DialogStatus::kFinished) << c.name;
    EXPECT_EQ(rt.memory.load32(kRequest + kResult), c.result) << c.name;
    EXPECT_EQ(read_text_field(rt.memory, kRequest + kSaveName, kSaveNameWidth), c.chosen) << c.name;
    // Only a load that succeeded has data to compare. It must equal what the first case saved,
    // which covers the way to the file and back.
    if (c.mode == kSavedataModeListLoad && c.result == 0) {
      std::vector<kelprun::u8> loaded(data.size());
      rt.memory.copy_out(kBuffer, loaded);
      EXPECT_EQ(loaded, data) << c.name;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(saves / "QXRV528040003" / "DATA.BIN")) << "the delete took nothing";
  // The list save was offered 0001 second and must have written only the first name.
  EXPECT_FALSE(std::filesystem::exists(saves / "QXRV528040001"));
}

TEST_F(SavedataDialogTest, AListSaveWithoutAUsableNameIsRefused) {
  // The one name has a slash, and the entry after it is empty, so the list holds nothing to save
  // under. The start refuses this itself, before any update.
  write_text_field(rt.memory, kList, kSaveNameWidth, "a/b");
  rt.memory.zero(kList + kSaveNameWidth, kSaveNameWidth);
  rt.memory.store32(kRequest + kMode, kSavedataModeListSave);
  rt.memory.store32(kRequest + kSaveNameList, kList);
  EXPECT_EQ(start_savedata(rt, kRequest), kUtilityBadParameter);
  rt.memory.store32(kRequest + kSaveNameList, 0x0BFFFFF0);  // the list runs out of guest memory
  EXPECT_EQ(start_savedata(rt, kRequest), kUtilityBadParameter);
}

TEST_F(SavedataDialogTest, AStartWhileTheDialogRunsIsRefusedAndCounted) {
  // The first start leaves the dialog open, so the two after it are refused whatever their request
  // is. Address 0 gets the status error too, not an address error.
  ASSERT_EQ(start_savedata(rt, kRequest), 0u);
  EXPECT_EQ(start_savedata(rt, kRequest), kUtilityWrongStatus);
  EXPECT_EQ(start_savedata(rt, 0), kUtilityWrongStatus);  // the status is checked first
  const SavedataCounters& c = utility_state().savedata.counters;
  // Refused starts count in both numbers: three calls, two of them failed.
  EXPECT_EQ(c.starts, 3u);
  EXPECT_EQ(c.failed_starts, 2u);
}

TEST_F(SavedataDialogTest, ANameWithoutItsNulIsAGuestMemoryError) {
  // Fills the whole field, so no terminating NUL is left inside its width. The start throws here
  // instead of returning an error code.
  rt.memory.copy_in(kRequest + kFileName, std::vector<kelprun::u8>(kFileNameWidth, 'A'));
  EXPECT_THROW(start_savedata(rt, kRequest), kelprun::Error);
}

}  // namespace
}  // namespace talvok
