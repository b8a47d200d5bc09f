// The developer's F1 menu on a recording window: the main page's rows with and without a
// training battle, Escape from a sub-page, the render scale's limit by renderer, the recorder's
// names, the time scale's stops and a recording list that is empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_test.h"
#include "talvok/host/training_tools.h"
#include "talvok/input/key_codes.h"
#include "talvok/live_switches/feature_hooks.h"

namespace talvok {
namespace {

constexpr kelprun::i32 kUp = 38, kDown = 40, kLeft = 37, kRight = 39, kEnter = 13, kEscape = 27, kF1 = 112;

class TrainingMenu : public ScreenTest {
 protected:
  TrainingMenu() {
    reset_host_feature_hooks();
    HostFeatureHooks& hooks = host_feature_hooks();
    hooks.recorder_command = [this](const std::string& c) {
      commands_.push_back(c);
      return true;
    };
    hooks.list_recordings = [this] { return recordings_; };
    hooks.request_training_position_reset = [this] {
      ++resets_;
      return true;
    };
  }
  ~TrainingMenu() override { reset_host_feature_hooks(); }

  void repeat(kelprun::i32 key, int count) {
    for (int n = 0; n < count; ++n) menu_key_queue().push_back(key);
  }
  void run() {
    clock_.iterations = 0;
    run_training_menu(opening());
  }

  std::vector<std::string> commands_;
  std::vector<std::string> recordings_;
  int resets_ = 0;
};

TEST_F(TrainingMenu, OutsideATrainingBattleTheThirteenthRowCloses) {
  repeat(kDown, 12);
  queue({kEnter});
  run();
  EXPECT_EQ(clock_.iterations, 6 * 13 - 1);  // left at the thirteenth scripted key
  EXPECT_TRUE(menu_key_queue().empty());
  EXPECT_EQ(host_state().settings_menu_opened, 1u);
  EXPECT_EQ(resumes_, 1);
}

TEST_F(TrainingMenu, InATrainingBattleTheTrainingPageOpensAndEscapeLandsOnItsRow) {
  host_state().training.tools_active = true;
  repeat(kDown, 12);
  queue({kEnter});        // "Training..."
  repeat(kDown, 12);
  queue({kEnter});        // "Reset positions"
  queue({kEscape});       // back on "Training..."
  queue({kEnter, kEnter});  // the Training page again, its first row: the frame meter
  queue({kF1});
  run();
  EXPECT_EQ(resets_, 1);
  EXPECT_EQ(host_state().training.position_resets, 1u);
  EXPECT_TRUE(host_state().training.frame_meter);
  EXPECT_TRUE(settings_.live.frame_meter);  // saved with the settings
  EXPECT_TRUE(menu_key_queue().empty());
}

TEST_F(TrainingMenu, RenderScaleCyclesToEightWithVulkanAndThreeWithout) {
  struct Case {
    bool vulkan;
    int presses;
    int scale;
  };
  const Case cases[] = {{false, 2, 3}, {false, 3, 1}, {true, 7, 8}, {true, 8, 1}};
  for (const Case& c : cases) {
    settings_.live.render_scale = 1;
    settings_.vulkan_draws_3d = c.vulkan;
    repeat(kRight, c.presses);
    queue({kEscape});
    run();
    EXPECT_EQ(settings_.live.render_scale, c.scale) << c.vulkan << " " << c.presses;
  }
}

TEST_F(TrainingMenu, RecordingsAreNamedByTheListsLength) {
  host_state().training.tools_active = true;
  recordings_ = {"recording-1", "recording-2"};
  repeat(kDown, 12);
  queue({kEnter});  // Training
  repeat(kDown, 4);
  queue({kEnter});  // Record player 1
  queue({kDown, kLeft, kDown, kEnter});  // back from the first round to the last, on the dummy
  queue({kF1});
  run();
  EXPECT_EQ(commands_, (std::vector<std::string>{"rec recording-3", "dummy recording-2"}));
}

TEST_F(TrainingMenu, WithoutRecordingsTheirRowsDoNothing) {
  host_state().training.tools_active = true;
  repeat(kDown, 12);
  queue({kEnter});
  repeat(kDown, 5);
  queue({kRight, kLeft, kEnter, kDown, kEnter, kDown, kEnter, kF1});
  run();
  EXPECT_TRUE(commands_.empty());
}

TEST_F(TrainingMenu, TheTimeScaleStopsAtATenthAndAtNormalSpeed) {
  host_state().training.tools_active = true;
  repeat(kDown, 12);
  queue({kEnter, kDown, kDown, kRight});  // at 1.0x already
  repeat(kLeft, 12);
  queue({kF1});
  run();
  EXPECT_EQ(host_state().training.time_scale, 1);
  EXPECT_EQ(host_state().training.time_scale_changes, 9u);
  EXPECT_EQ(live_switches().training_time_scale, 1);  // handed on through the title's refresh
}

}  // namespace
}  // namespace talvok
