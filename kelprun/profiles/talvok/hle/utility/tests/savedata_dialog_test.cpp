#include "talvok/utility/savedata_dialog.h"

#include <gtest/gtest.h>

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
  const struct {
    const char* name;
    bool bad;
  } names[] = {{"", false}, {"0000", false}, {"...", false}, {"a.b", false}, {".", true},
               {"..", true}, {"a/b", true},  {"a\\b", true}, {"/", true}};
  for (const auto& n : names) EXPECT_EQ(bad_path_name(n.name), n.bad) << n.name;
  EXPECT_STREQ(savedata_mode_name(0), "AUTOLOAD");
  EXPECT_STREQ(savedata_mode_name(7), "LISTALLDELETE");
  EXPECT_STREQ(savedata_mode_name(22), "GETSIZE");
  EXPECT_STREQ(savedata_mode_name(23), "UNKNOWN");
}

TEST_F(SavedataDialogTest, AModeWithoutAnAnswerStopsTheRun) {
  rt.memory.store32(kRequest + kMode, 5);
  ASSERT_EQ(start_savedata(rt, kRequest), 0u);
  EXPECT_NE(utility_stats().find("status initialize, mode 5 (LISTSAVE), request 0x08900000\n"), std::string::npos)
      << utility_stats();
  utility_state().savedata.status = DialogStatus::kRunning;  // as the open delay's event leaves it
  EXPECT_EQ(sceUtilitySavedataUpdate(rt, 1), 0u);
  EXPECT_TRUE(rt.stopped());
  EXPECT_EQ(rt.error_text(), "sceUtilitySavedataUpdate for mode 5 (LISTSAVE) is not implemented");
}

TEST_F(SavedataDialogTest, TheSizeQueryEndsWithZeroAndTheDeleteDialogDeletesNothing) {
  const std::filesystem::path save = dir.path() / "PSP" / "SAVEDATA" / "QXRV528040000";
  std::filesystem::create_directories(save);
  write_text_field(rt.memory, kRequest + kSaveName, kSaveNameWidth, "0000");
  for (const auto& [mode, result] : {std::pair{kSavedataModeSizes, 0u}, std::pair{kSavedataModeDeleteAll, 1u}}) {
    reset_utility();
    install_utility(rt);
    rt.memory.store32(kRequest + kMode, mode);
    rt.memory.store32(kRequest + kResult, 0x55555555);
    ASSERT_EQ(start_savedata(rt, kRequest), 0u) << mode;
    utility_state().savedata.status = DialogStatus::kRunning;  // as the open delay's event leaves it
    EXPECT_EQ(sceUtilitySavedataUpdate(rt, 1), 0u);
    EXPECT_EQ(sceUtilitySavedataUpdate(rt, 1), 0u);
    EXPECT_FALSE(rt.stopped()) << rt.error_text();
    EXPECT_EQ(utility_state().savedata.status, DialogStatus::kFinished) << mode;
    EXPECT_EQ(rt.memory.load32(kRequest + kResult), result) << mode;
    EXPECT_TRUE(std::filesystem::exists(save)) << mode;
  }
}

TEST_F(SavedataDialogTest, AStartWhileTheDialogRunsIsRefusedAndCounted) {
  ASSERT_EQ(start_savedata(rt, kRequest), 0u);
  EXPECT_EQ(start_savedata(rt, kRequest), kUtilityWrongStatus);
  EXPECT_EQ(start_savedata(rt, 0), kUtilityWrongStatus);  // the status is checked first
  const SavedataCounters& c = utility_state().savedata.counters;
  EXPECT_EQ(c.starts, 3u);
  EXPECT_EQ(c.failed_starts, 2u);
}

TEST_F(SavedataDialogTest, ANameWithoutItsNulIsAGuestMemoryError) {
  rt.memory.copy_in(kRequest + kFileName, std::vector<kelprun::u8>(kFileNameWidth, 'A'));
  EXPECT_THROW(start_savedata(rt, kRequest), kelprun::Error);
}

}  // namespace
}  // namespace talvok
