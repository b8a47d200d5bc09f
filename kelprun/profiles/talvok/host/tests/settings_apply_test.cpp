/*
 * Applies edited settings records to a SettingsState and checks what becomes live, what is written
 * to disk and what is printed. The tests take a record from current_settings, alter some fields
 * and pass it through the fixture's apply(), which captures stdout around apply_settings. The live
 * values, the counter of texture filter changes and the settings file all hang on the fixture's
 * one state, so a second apply in a test starts from the result of the first.
 */
#include "talvok/host/settings_apply.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "talvok/host/settings_file.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

class ApplySettings : public ::testing::Test {
 protected:
  // The file doesn't exist at the start, so its mere presence tells saved() that a save took
  // place.
  void SetUp() override { state_.path = dir_.path() / "talvok-settings.cfg"; }

  ApplyOutcome apply(const Settings& record, std::string* printed = nullptr) {
    testing::internal::CaptureStdout();
    const ApplyOutcome outcome = apply_settings(state_, record);
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return outcome;
  }
  bool saved() const { return fs::exists(state_.path); }

  test_support::TempDir dir_;
  SettingsState state_;
};

// The comparison has to see the values as they would be applied: renderer 5 and frame rate 45 come
// out equal to the live ones, so they are no change.
TEST_F(ApplySettings, NothingChangedSavesNothing) {
  Settings record = current_settings(state_);
  record.alt_art = true;  // neither compared nor applied
  record.online_nameplates = false;
  record.stage_atmosphere = 2;
  record.renderer = 5;     // anything but 1 is the software renderer
  record.frame_rate = 45;  // anything but 60 is 30
  std::string printed;
  EXPECT_EQ(apply(record, &printed), ApplyOutcome::kUnchanged);
  EXPECT_EQ(printed, "");
  EXPECT_FALSE(saved());
  EXPECT_EQ(state_.live, Settings{});
}

TEST_F(ApplySettings, ChangesAreClampedMadeLiveAndSaved) {
  Settings record = current_settings(state_);
  record.bgm_volume = 200;
  record.rounds_to_win = 9;
  record.cpu_difficulty = 7;
  // An unknown format falls back to 0 and isn't cut to the nearest limit, unlike the volume, where
  // 200 becomes 150.
  record.offline_set_format = 4;
  record.texture_upscale = 3;
  record.frame_rate = 60;
  record.alt_art = true;
  std::string printed;
  EXPECT_EQ(apply(record, &printed), ApplyOutcome::kSaved);
  EXPECT_EQ(printed, "");  // scale and filter unchanged: no surfaces rebuilt
  EXPECT_EQ(state_.live.bgm_volume, 150);
  EXPECT_EQ(state_.live.rounds_to_win, 5);
  EXPECT_EQ(state_.live.cpu_difficulty, 6);
  EXPECT_EQ(state_.live.offline_set_format, 0);
  EXPECT_EQ(state_.live.texture_upscale, 2);
  EXPECT_EQ(state_.live.frame_rate, 60);
  EXPECT_FALSE(state_.live.alt_art);
  EXPECT_EQ(state_.texture_filter_changes, 0u);
  ASSERT_TRUE(saved());
  // A second state reads the file from scratch, which proves that the limited values were saved
  // and not the record's raw ones.
  SettingsState reread;
  reread.path = state_.path;
  ASSERT_TRUE(read_settings(reread));
  EXPECT_EQ(reread.live, state_.live);
}

TEST_F(ApplySettings, BindingsAloneCountAsAChange) {
  Settings record = current_settings(state_);
  record.macro_pad[2] = 0x4000;
  // The bindings have their own comparison, true before the apply and false once the record's
  // bindings are live.
  EXPECT_TRUE(bindings_differ(state_, record));
  EXPECT_EQ(apply(record), ApplyOutcome::kSaved);
  EXPECT_FALSE(bindings_differ(state_, record));
  EXPECT_EQ(state_.live.macro_pad[2], 0x4000);
}

// The limit is 3 until vulkan_draws_3d is set and 8 after that, so 4 becomes 3 and 12 becomes 8.
// No rebuild_surfaces is set here, and a change of scale must work without one.
TEST_F(ApplySettings, RenderScaleIsLimitedByTheRenderer) {
  Settings record = current_settings(state_);
  record.render_scale = 4;
  std::string printed;
  EXPECT_EQ(apply(record, &printed), ApplyOutcome::kSaved);
  EXPECT_EQ(state_.live.render_scale, 3);
  EXPECT_EQ(printed, "[gpu] settings changed: render scale 3, texture filter nearest\n");

  state_.vulkan_draws_3d = true;
  record.render_scale = 12;
  EXPECT_EQ(apply(record, &printed), ApplyOutcome::kSaved);
  EXPECT_EQ(state_.live.render_scale, 8);
  // The counter goes up for a new scale too: the filter stayed the same through both applies.
  EXPECT_EQ(state_.texture_filter_changes, 2u);
}

TEST_F(ApplySettings, TheRendererRebuildsItsSurfacesBeforeTheNewScaleIsLive) {
  std::vector<std::pair<int, int>> calls;  // (new scale, live scale at the call)
  state_.rebuild_surfaces = [&](int scale) { calls.emplace_back(scale, state_.live.render_scale); };
  Settings record = current_settings(state_);
  apply(record);
  EXPECT_TRUE(calls.empty()) << "no change of scale or filter";
  record.render_scale = 2;
  apply(record);
  record.texture_filter = 1;
  apply(record);
  // The first call gets scale 2 while 1 is still live. The second comes from the filter alone, so
  // the new and the live scale are both 2.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
}

TEST_F(ApplySettings, FilterAloneCountsSavesAndPrints) {
  Settings record = current_settings(state_);
  record.texture_filter = 5;  // clamped to game
  std::string printed;
  EXPECT_EQ(apply(record, &printed), ApplyOutcome::kSaved);
  EXPECT_EQ(state_.live.texture_filter, 2);
  EXPECT_EQ(state_.texture_filter_changes, 1u);
  EXPECT_EQ(printed, "[gpu] settings changed: render scale 1, texture filter game\n");
  EXPECT_TRUE(saved());
}

TEST_F(ApplySettings, AFailedSaveKeepsTheValuesLive) {
  // The parent folder doesn't exist and saving doesn't create it, which makes the write fail.
  state_.path = dir_.path() / "missing-folder" / "talvok-settings.cfg";
  Settings record = current_settings(state_);
  record.skip_intro = true;
  std::string printed;
  EXPECT_EQ(apply(record, &printed), ApplyOutcome::kSaveFailed);
  EXPECT_TRUE(state_.live.skip_intro);
  EXPECT_EQ(printed, "[gpu] could not write " + state_.path.string() + "\n");
}

}  // namespace
}  // namespace talvok
