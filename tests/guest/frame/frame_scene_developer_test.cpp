// TalvokNative showing the frame scene in developer mode on a private X server: F1 and the keys
// after it come from the menu script, the developer menu changes a setting, the settings file
// holds the change and the exit report counts the menu's opening and its change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

namespace {

TEST(FrameSceneDeveloper, F1FromTheMenuScriptChangesASettingThatIsSavedAndCounted) {
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  test_support::TempDir dir;
  const std::filesystem::path settings = dir.path() / "s.cfg";
  test_support::ChildEnvironment env = test_support::windowed_child_environment(server.display());
  // The menu opens on its first row (the render scale): right raises it, Escape closes.
  env.insert(env.end(), {{"TALVOK_DEV", "1"},
                         {"TALVOK_DEV_FILE", (dir.path() / "dev.cfg").string()},
                         {"TALVOK_WINDOW_SCALE", "1"},
                         {"TALVOK_PACING", "0"},
                         {"TALVOK_MENU_SCRIPT", "0:F1+RIGHT+ESCAPE"},
                         {"TALVOK_CLOCK_BASE", "1262304000"},
                         {"TALVOK_SETTINGS_FILE", settings.string()}});
  const test_support::ChildResult result = test_support::run_child(
      {FRAME_SCENE_NATIVE_PATH, FRAME_SCENE_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
      {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_RENDERER", "TALVOK_RENDER_SCALE", "WAYLAND_DISPLAY"});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("settings menu opened 1 times with 1 changes;"), std::string::npos) << result.out;
  EXPECT_NE(test_support::read_file(settings).find("render_scale=2\n"), std::string::npos)
      << test_support::read_file(settings);
}

}  // namespace
