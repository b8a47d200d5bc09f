/*
 * Runs the native program on the scene as a child process: the settings file is written first,
 * then the environment is built from the window's variables, the scene's fixed ones and the
 * caller's, and the child's result goes back to the test.
 */
#include "sixty_scene_child.h"

#include <cstdio>

namespace sixty_scene {

namespace fs = std::filesystem;

// The directory must already exist, as fopen does not create it. Settings, dumps and path log all
// go under it, so runs whose output is compared need a directory each.
test_support::ChildResult run_in_window(const test_support::XvfbServer& server, const fs::path& dir,
                                        const SceneSettings& settings, const test_support::ChildEnvironment& added) {
  if (std::FILE* file = std::fopen((dir / "settings.cfg").c_str(), "w")) {
    std::fprintf(file, "graphics=%d\nframe_rate=60\n", settings.graphics ? 1 : 0);
    std::fclose(file);
  }
  test_support::ChildEnvironment env = test_support::windowed_child_environment(server.display());
  // The in-between pictures are drawn only while the game paces itself at 30 Hz.
  env.insert(env.end(), {{"TALVOK_DEV", "1"},
                         {"TALVOK_60HZ", "0"},
                         {"TALVOK_DEV_TWEEN_HOLD", "0"},
                         {"TALVOK_CLOCK_BASE", "1262304000"},
                         {"TALVOK_SETTINGS_FILE", (dir / "settings.cfg").string()},
                         {"TALVOK_SCREENSHOT_DIR", (dir / "dumps").string()},
                         {"TALVOK_SCREENSHOT_FRAMES", "1:100"},
                         {"TALVOK_RENDER_PATH_LOG", (dir / "paths.csv").string()}});
  env.insert(env.end(), added.begin(), added.end());
  return test_support::run_child(
      {SIXTY_SCENE_NATIVE_PATH, SIXTY_SCENE_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
      {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_RENDER_SCALE", "TALVOK_WINDOW_SCALE",
       "TALVOK_RENDERER", "TALVOK_VULKAN_FAIL"});
}

// VK_ICD_FILENAMES limits the Vulkan loader to this one driver, so a GPU in the machine is not
// picked instead.
test_support::ChildEnvironment vulkan_environment() {
  return {{"TALVOK_RENDERER", "vulkan"}, {"VK_ICD_FILENAMES", TALVOK_LAVAPIPE_ICD}, {"TALVOK_VULKAN_VALIDATE", "1"}};
}

}  // namespace sixty_scene
