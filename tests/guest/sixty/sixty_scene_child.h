// TalvokNative on the 60 fps scene in a window of a private X server at frame_rate=60, with the
// graphics passes on or off: its frames and in-between pictures dumped in dir/dumps and its
// render paths logged in dir/paths.csv.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/xvfb_server.h"

namespace sixty_scene {

struct SceneSettings {
  bool graphics = false;
};

// The scene drawn by the renderer the environment chooses (software unless it says otherwise),
// the environment added.
test_support::ChildResult run_in_window(const test_support::XvfbServer& server, const std::filesystem::path& dir,
                                        const SceneSettings& settings, const test_support::ChildEnvironment& added);

// The environment for Vulkan on mesa's software device with the validation layer on.
test_support::ChildEnvironment vulkan_environment();

// The file a dumped picture of `kind` ("frame", ...) at `frame` is written to.
inline std::string dump_name(const char* kind, int frame) {
  char name[40];
  std::snprintf(name, sizeof name, "%s_%06d.png", kind, frame);
  return name;
}

}  // namespace sixty_scene
