/*
 * Runs the menus scene inside the test process instead of a child. prepare_scene_start fills a
 * folder and collects arguments and environment; run_scene_here applies them, calls the native
 * program's entry point with the recompiled scene, and hands back its exit code and captured
 * output. The host state is reset after each run, so that another can follow in the same process.
 */
#include "menus_scene_start.h"

#include <gtest/gtest.h>

#include <fstream>

#include "menus_scene_generated.h"
#include "support/menu_disc.h"
#include "support/pgf_builder.h"
#include "support/scoped_environment.h"
#include "support/system_library_leaks.h"
#include "talvok/host/host_state.h"
#include "talvok/host/talvok_native.h"

namespace menus_scene {

namespace fs = std::filesystem;

namespace {

constexpr int kKeysAfterMs = 100;
constexpr int kTriangleFromMs = 200;
constexpr int kTriangleToMs = 300;

// An existing file is kept as it is, so several starts can share one folder. Changed contents
// reach a folder only after its old file is deleted.
void write_once(const fs::path& path, const std::string& bytes) {
  if (fs::exists(path)) return;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string joined(const std::string& text, const std::string& item) { return text.empty() ? item : text + "," + item; }

}  // namespace

// Triangle is pressed in every phase, also in those for which menu_script gets no keys.
std::string key_script() {
  std::string script;
  for (int p = 0; p < MENUS_SCENE_PHASES; ++p) {
    script = joined(script, std::to_string(MENUS_SCENE_PHASE_MS(p) + kTriangleFromMs) + "-" +
                                std::to_string(MENUS_SCENE_PHASE_MS(p) + kTriangleToMs) + ":P");
  }
  return script;
}

// A null entry leaves its phase out altogether: with keys for phase 1 alone, the script is a
// single item starting with "600:", without stray commas.
std::string menu_script(const PhaseKeys& keys) {
  std::string script;
  for (int p = 0; p < MENUS_SCENE_PHASES; ++p) {
    if (keys[p] == nullptr) continue;
    script = joined(script, std::to_string(MENUS_SCENE_PHASE_MS(p) + kKeysAfterMs) + ":" + keys[p]);
  }
  return script;
}

SceneStart prepare_scene_start(const test_support::XvfbServer& server, const fs::path& dir, const fs::path& shots,
                               const PhaseKeys& keys) {
  const fs::path disc = dir / "disc.iso";
  write_once(disc, test_support::disc_with_menu_packs());
  write_once(dir / "font" / "jpn0.pgf", test_support::build_pgf(test_support::menu_page_pgf_spec()));
  fs::create_directories(dir / "empty");
  SceneStart start;
  start.argv = {MENUS_SCENE_NATIVE_PATH, MENUS_SCENE_EBOOT_PATH, disc.string()};
  start.env = test_support::windowed_child_environment(server.display());
  start.env.insert(start.env.end(), {{"TALVOK_WINDOW_SCALE", "1"},
                                     {"TALVOK_PACING", "0"},
                                     {"TALVOK_CONTROLLER", "0"},
                                     {"TALVOK_CLOCK_BASE", "1262304000"},
                                     {"TALVOK_SETTINGS_FILE", (dir / "settings.cfg").string()},
                                     {"TALVOK_FONT_DIR", (dir / "font").string()},
                                     {"TALVOK_BGM_DIR", (dir / "empty").string()},
                                     {"TALVOK_TEXTURE_DIR", (dir / "empty").string()},
                                     {"TALVOK_MENU_SHOT_DIR", shots.string()},
                                     {"FONTCONFIG_FILE", TALVOK_PINNED_FONTS},
                                     {"TALVOK_KEY_SCRIPT", key_script()},
                                     {"TALVOK_MENU_SCRIPT", menu_script(keys)}});
  start.unset = {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_RENDER_SCALE", "TALVOK_RENDERER",
                 "TALVOK_DEV", "TALVOK_KEYBOARD"};
  return start;
}

// start must stay alive during the call, because argv only borrows its strings. out must not be
// null.
int run_scene_here(const SceneStart& start, std::string* out) {
  // Declared first, so it is destroyed last and the settings still apply while the host is reset.
  test_support::ScopedEnvironment environment;
  for (const auto& [name, value] : start.env) environment.set(name.c_str(), value.c_str());
  // Runs after the assignments, so a name in both lists ends up with the null value.
  for (const std::string& name : start.unset) environment.set(name.c_str(), nullptr);
  std::vector<const char*> argv;
  for (const std::string& argument : start.argv) argv.push_back(argument.c_str());
  const talvok::GeneratedProgram program{recompiled_menus_scene::kExpectedDigest,
                                         &recompiled_menus_scene::register_generated_code};
  [[maybe_unused]] const test_support::SystemLibraryLeaksIgnored ignored;
  // GoogleTest allows one stdout capture at a time, so the caller must not have one open.
  testing::internal::CaptureStdout();
  // The code is kept in a local because the output has to be collected and the host reset before
  // returning.
  const int code = talvok::run_talvok_native(static_cast<int>(argv.size()), argv.data(), program);
  *out = testing::internal::GetCapturedStdout();
  // The run leaves its window to the process's end: it goes now, while its X server runs.
  talvok::reset_host();
  return code;
}

}  // namespace menus_scene
