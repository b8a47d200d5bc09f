/*
 * Checks how a menu's record becomes the live settings: it is normalised, compared with the live
 * values, copied over them, passed to the renderer callbacks and the music owner, and saved. Most
 * tests take a record from current_settings, edit a few fields and call apply_settings, then look
 * at the outcome, the live values, the printed text and the file. The renderer test keeps one
 * state through all its cases, so their order matters there.
 */
#include "talvok/settings/settings_apply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/runtime.h"
#include "support/temp_dir.h"
#include "talvok/settings/settings_file.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

// The path names a file in a fresh temporary folder that nothing has written yet, so saved() is
// true only if an apply wrote it.
class ApplySettings : public ::testing::Test {
 protected:
  void SetUp() override { state_.path = dir_.path() / "talvok-settings.cfg"; }

  ApplyOutcome apply(const Settings& record, std::string* printed = nullptr) {
    testing::internal::CaptureStdout();
    const ApplyOutcome outcome = apply_settings(runtime_, state_, record);
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return outcome;
  }
  bool saved() const { return fs::exists(state_.path); }

  kelprun::Runtime runtime_{0x2000000};
  test_support::TempDir dir_;
  SettingsState state_;
};

// The comparison has to use normalised values: renderer 5 becomes 0 and frame rate 45 becomes 30,
// which are already live. Comparing the raw record would report a change and write the file.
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

// Limits differ by field: volume 200 stops at 150, rounds 9 at 5 and CPU tier 7 at 6, while set
// format 4 is not a known length and falls back to 0. Upscale 3 drops to 2, the value already
// live, so it asks for no new upscale.
TEST_F(ApplySettings, ChangesAreClampedMadeLiveAndSaved) {
  Settings record = current_settings(state_);
  record.bgm_volume = 200;
  record.rounds_to_win = 9;
  record.cpu_difficulty = 7;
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
  // alt_art stays off even though the other changes in the same record were taken.
  EXPECT_FALSE(state_.live.alt_art);
  EXPECT_EQ(state_.texture_filter_changes, 0u);
  ASSERT_TRUE(saved());
  // A second state starts from defaults, so equality here shows that the file holds the clamped
  // values and not the ones asked for.
  SettingsState reread;
  reread.path = state_.path;
  ASSERT_TRUE(read_settings(reread));
  EXPECT_EQ(reread.live, state_.live);
}

TEST_F(ApplySettings, BindingsAloneCountAsAChange) {
  Settings record = current_settings(state_);
  record.macro_pad[2] = 0x4000;
  // The bindings have a comparison of their own; it must report a difference before the apply and
  // none after it, once the live copy holds the new word.
  EXPECT_TRUE(bindings_differ(state_, record));
  EXPECT_EQ(apply(record), ApplyOutcome::kSaved);
  EXPECT_FALSE(bindings_differ(state_, record));
  EXPECT_EQ(state_.live.macro_pad[2], 0x4000);
}

TEST_F(ApplySettings, RenderScaleIsLimitedByTheRenderer) {
  Settings record = current_settings(state_);
  record.render_scale = 4;
  std::string printed;
  EXPECT_EQ(apply(record, &printed), ApplyOutcome::kSaved);
  EXPECT_EQ(state_.live.render_scale, 3);
  EXPECT_EQ(printed, "[gpu] settings changed: render scale 3, texture filter nearest\n");

  // The same record field now has the higher limit: 12 becomes 8, where the software renderer cut
  // 4 to 3.
  state_.vulkan_draws_3d = true;
  record.render_scale = 12;
  EXPECT_EQ(apply(record, &printed), ApplyOutcome::kSaved);
  EXPECT_EQ(state_.live.render_scale, 8);
  // The filter stayed nearest throughout, so the count of 2 comes from the two scale changes: a
  // new scale raises this counter as well.
  EXPECT_EQ(state_.texture_filter_changes, 2u);
}

// What the renderer is asked to do for each kind of change, in order: a flush of the draws, a
// rebuild of the surfaces (with the new scale and the scale still live at the call) and a new
// texture upscale factor.
TEST_F(ApplySettings, TheRendererFlushesAndRebuildsOnlyForTheChangesThatNeedIt) {
  std::vector<std::string> calls;
  state_.flush_draws = [&](kelprun::Runtime& runtime) {
    EXPECT_EQ(&runtime, &runtime_);
    calls.push_back("flush");
  };
  state_.rebuild_surfaces = [&](kelprun::Runtime& runtime, int scale) {
    EXPECT_EQ(&runtime, &runtime_);
    // Reading the live scale inside the callback pins the order: "rebuild 2 at 1" means the
    // surfaces are rebuilt for 2 while 1 is still live. Storing the new scale first would give
    // "rebuild 2 at 2".
    calls.push_back("rebuild " + std::to_string(scale) + " at " + std::to_string(state_.live.render_scale));
  };
  state_.upscale_textures = [&](int factor) { calls.push_back("upscale " + std::to_string(factor)); };
  struct Case {
    const char* name;
    void (*edit)(Settings&);
    std::vector<std::string> expected;
  };
  // Each case starts from what the one before left live. "render scale back" goes from 2 to 1,
  // "scale and filter" undoes the filter set just before it, and the last case finds upscale 4
  // already live. Moving or adding a case can change what later ones expect.
  const Case cases[] = {
      {"nothing", [](Settings&) {}, {}},
      {"another value", [](Settings& s) { s.skip_intro = !s.skip_intro; }, {}},
      {"render scale", [](Settings& s) { s.render_scale = 2; }, {"flush", "rebuild 2 at 1"}},
      {"render scale back", [](Settings& s) { s.render_scale = 1; }, {"flush", "rebuild 1 at 2"}},
      {"filter alone", [](Settings& s) { s.texture_filter = 1; }, {"flush"}},
      {"scale and filter", [](Settings& s) { s.render_scale = 3, s.texture_filter = 0; }, {"flush", "rebuild 3 at 1"}},
      {"texture upscale", [](Settings& s) { s.texture_upscale = 4; }, {"flush", "upscale 4"}},
      {"texture upscale to the same", [](Settings& s) { s.texture_upscale = 5; }, {}},  // 5 is 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    Settings record = current_settings(state_);
    c.edit(record);
    apply(record);
    EXPECT_EQ(calls, c.expected);
    // No case sets vulkan_draws_3d, so the upper limit is 3.
    EXPECT_EQ(state_.live.render_scale, std::clamp(record.render_scale, 1, 3));
  }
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

// The folder does not exist, so the file can't be created. The new value must stay in use for this
// run, and only the outcome and the printed line tell of the failure.
TEST_F(ApplySettings, AFailedSaveKeepsTheValuesLive) {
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

namespace talvok {
namespace {

TEST(BgmSettingsOwner, TakesAppliedValuesAndGivesThemBack) {
  SettingsState state;
  Settings owned;  // what the owner holds
  int takes = 0;
  // The owner is set without a state, so it outlasts this test's locals, which both callbacks
  // capture by reference. It has to be cleared before the test returns.
  set_bgm_settings_owner({[&](const Settings& s) {
                            owned = s;
                            ++takes;
                          },
                          [&](Settings& s) {
                            s.bgm_pack = owned.bgm_pack;
                            s.bgm_volume = owned.bgm_volume;
                          }});
  Settings record = current_settings(state);
  record.bgm_pack = "Night";
  record.bgm_volume = 300;
  testing::internal::CaptureStdout();
  kelprun::Runtime runtime(0x2000000);
  apply_settings(runtime, state, record);
  // This record already carries the owner's pack and volume, because current_settings asks the
  // owner for them; it therefore equals the live values.
  apply_settings(runtime, state, current_settings(state));  // unchanged: not handed over again
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(takes, 1);
  EXPECT_EQ(owned.bgm_pack, "Night");
  EXPECT_EQ(owned.bgm_volume, 150);
  owned.bgm_volume = 40;  // the owner changed it meanwhile
  EXPECT_EQ(current_settings(state).bgm_volume, 40);
  set_bgm_settings_owner({});
  // With the owner gone, the live value shows again: 300 clamped to 150. The owner's 40 was only
  // laid over the returned record and never stored in the state.
  EXPECT_EQ(current_settings(state).bgm_volume, 150);
}

}  // namespace
}  // namespace talvok
