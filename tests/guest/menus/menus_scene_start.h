// TalvokNative on the menus scene in a window of a private X server, with the disc's menu
// pictures, the pages' font, a settings file and the scripts that walk the pages (see
// menus_scene.h), all in one folder: as a child or in this process.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "menus_scene.h"
#include "support/child_process.h"
#include "support/xvfb_server.h"

namespace menus_scene {

// The menu keys queued before each phase's popup is confirmed (null: none).
using PhaseKeys = std::array<const char*, MENUS_SCENE_PHASES>;

// The key script holds triangle in each phase; the menu script queues its keys before it.
std::string key_script();
std::string menu_script(const PhaseKeys& keys);

struct SceneStart {
  std::vector<std::string> argv;
  test_support::ChildEnvironment env;
  std::vector<std::string> unset;
};

// Writes the disc (dir/disc.iso) and the font (dir/font/jpn0.pgf) when they are not there; the
// settings file is dir/settings.cfg and the menu shots go to `shots`.
SceneStart prepare_scene_start(const test_support::XvfbServer& server, const std::filesystem::path& dir,
                               const std::filesystem::path& shots, const PhaseKeys& keys);

// The program in this process, as it runs from main, on the start's arguments and
// environment; its exit code, and its standard output in *out.
int run_scene_here(const SceneStart& start, std::string* out);

}  // namespace menus_scene
