// The training tools' hooks as the program installs them: the F1 menu's and the per-frame
// tools' calls reach the recorder, the smart AI and the position reset over the program's
// folder and the runtime's memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/host/training_host.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/settings/settings_state.h"
#include "talvok/smart_ai/smart_ai.h"
#include "talvok/training/position_reset.h"
#include "talvok/training/recorder.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using kelprun::u32;

// Gives each test the training host installed over a scratch folder and its own runtime. The
// process id in the folder's name keeps test programs running side by side out of each other's
// files. The hooks member is a reference bound before SetUp runs, so the tests see through it
// whatever install_training_host puts there afterwards.
struct TrainingHooksInstalled : ::testing::Test {
  fs::path folder = fs::temp_directory_path() / ("talvok_training_hooks_" + std::to_string(::getpid()));
  kelprun::Runtime runtime{0x2000000};
  SettingsState settings;
  const HostFeatureHooks& hooks = host_feature_hooks();

  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder / "recordings");
    // All three files hold the same plain text, so the listing can go by name alone, while playing
    // one has to fail on its content.
    for (const char* name : {"recording-1.brec", "recording-2.brec", "notes.txt"}) {
      std::ofstream(folder / "recordings" / name) << "not a recording";
    }
    // Cleared before the install, so a hook left by an earlier test cannot stand in for one the
    // install did not set.
    reset_host_feature_hooks();
    ::testing::internal::CaptureStdout();
    install_training_host(runtime, settings, folder);
    ::testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    ::testing::internal::CaptureStdout();
    // Ghost recording may still be on from a test, so it is switched off before the smart AI is
    // shut down.
    set_ghost_recording(false);
    smart_ai_shutdown();
    recorder_exit();
    ::testing::internal::GetCapturedStdout();
    reset_position_reset();
    reset_host_feature_hooks();
    fs::remove_all(folder);
  }
  // Two fighters with facings in a training battle in the runtime's memory.
  void training_battle() {
    kelprun::GuestMemory& memory = runtime.memory;
    memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 8);
    for (u32 slot = 0; slot < 2; ++slot) {
      // Slot entries are 8 bytes apart: a word set to 1, then the fighter's address. Slot 1 gets
      // 0x09010000.
      const u32 fighter = 0x09000000 + 0x10000 * slot;
      memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot, 1);
      memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4, fighter);
      memory.store32(fighter + 544, 1);
      memory.store32(fighter + 1328, 0x4000);
    }
    // Comes last, because the poses are taken from the memory filled above.
    capture_start_poses(memory);
  }
};

TEST_F(TrainingHooksInstalled, RecorderRowsReadAndPlayFromTheProgramFolder) {
  ASSERT_TRUE(hooks.list_recordings && hooks.recorder_command && hooks.recorder_status_text);
  // The higher number comes first, the extension is cut off and notes.txt is left out.
  EXPECT_EQ(hooks.list_recordings(), (std::vector<std::string>{"recording-2", "recording-1"}));
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(hooks.recorder_command("dummy recording-1 loop")) << "the file is not a recording";
  EXPECT_FALSE(hooks.recorder_command("rewind"));
  EXPECT_TRUE(hooks.recorder_command("stop"));
  ::testing::internal::GetCapturedStdout();
  // The failed play's message outlives both the refused command and the stop that followed it.
  EXPECT_EQ(hooks.recorder_status_text(), "cannot play recording-1.brec");
}

TEST_F(TrainingHooksInstalled, DummyGhostAndTierRowsReachTheSmartAi) {
  ASSERT_TRUE(hooks.set_training_dummy_ai && hooks.training_dummy_ai && hooks.ai_tier_name);
  // The mode is held to 0 through 2: 7 is kept as 2 and -1 as 0.
  for (const auto& [asked, kept] : std::vector<std::pair<int, int>>{{1, 1}, {7, 2}, {-1, 0}}) {
    hooks.set_training_dummy_ai(asked);
    EXPECT_EQ(training_dummy_ai(), kept) << asked;
    EXPECT_EQ(hooks.training_dummy_ai(), kept) << asked;
  }
  EXPECT_EQ(hooks.ai_tier_name(9), "VELDRANOX");
  ASSERT_TRUE(hooks.set_ghost_recording && hooks.ghost_recording_active && hooks.ghost_recording_status);
  ::testing::internal::CaptureStdout();
  hooks.set_ghost_recording(true);
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(ghost_recording_active());
  EXPECT_TRUE(hooks.ghost_recording_active());
  EXPECT_EQ(hooks.ghost_recording_status(), "recording a ghost, 0 ticks");
}

TEST_F(TrainingHooksInstalled, PositionResetAsksOfTheRuntimesMemory) {
  ASSERT_TRUE(hooks.request_training_position_reset);
  ::testing::internal::CaptureStdout();
  // No battle is in memory yet, so the request is refused and must leave no request pending.
  EXPECT_FALSE(hooks.request_training_position_reset());
  ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(position_reset().requested);
  training_battle();
  EXPECT_TRUE(hooks.request_training_position_reset());
  EXPECT_TRUE(position_reset().requested);
}

}  // namespace
}  // namespace talvok
