// TalvokNative on the menus scene in a window of a private X server, with the disc's menu
// pictures, the pages' font, a settings file and the scripts that walk the pages (see
// menus_scene.h), all in one folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/xvfb_server.h"

namespace menus_scene {

// The scripts: triangle held in each phase, and that phase's keys queued before it.
std::string key_script();
std::string menu_script();

// Writes the disc (dir/disc.iso), the font (dir/font/jpn0.pgf) and an empty settings file
// (dir/settings.cfg); menu shots go to dir/shots. The child's arguments and environment.
struct ChildStart {
  std::vector<std::string> argv;
  test_support::ChildEnvironment env;
  std::vector<std::string> unset;
};
ChildStart prepare_window_run(const test_support::XvfbServer& server, const std::filesystem::path& dir);

}  // namespace menus_scene
