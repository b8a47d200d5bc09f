/*
 * Prepares a run of the menus scene as a separate process: it writes the disc and font into one
 * folder and returns the arguments, the environment and the variables to leave out, without
 * starting anything. Two scripts in the environment drive the run. Both take their times from the
 * phase table in menus_scene.h, so the key presses stay in step with the popups the guest shows.
 */
#include "menus_scene_child.h"

#include "menus_scene.h"
#include "support/menu_disc.h"
#include "support/pgf_builder.h"
#include <fstream>

namespace menus_scene {

namespace fs = std::filesystem;

namespace {

// Each phase's keys: PC Graphics' scale, Controls' swap and set format, the jukebox's volume,
// Custom Textures off.
constexpr const char* kPhaseKeys[MENUS_SCENE_PHASES] = {
    "DOWN+RIGHT+ESCAPE", "DOWN+ENTER+'+ESCAPE+DOWN+DOWN+RIGHT+ESCAPE", "DOWN+DOWN+RIGHT+ESCAPE+ESCAPE", "RIGHT"};
// Offsets from the start of a phase. The menu keys come before the triangle press, and the press
// ends well inside the phase's 500 ms.
constexpr int kKeysAfterMs = 100;
constexpr int kTriangleFromMs = 200;
constexpr int kTriangleToMs = 300;

// The temporary stream closes at the end of the statement, so the bytes are flushed before the
// next step.
void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string joined(std::string text, const std::string& item) { return text.empty() ? item : text + "," + item; }

}  // namespace

// Yields "200-300:P,700-800:P,1200-1300:P,1701-1801:P". The last phase starts at 1501, not 1500,
// because a phase is 30 * 16683 us and the division by 1000 comes last.
std::string key_script() {
  std::string script;
  for (int p = 0; p < MENUS_SCENE_PHASES; ++p) {
    script = joined(script, std::to_string(MENUS_SCENE_PHASE_MS(p) + kTriangleFromMs) + "-" +
                                std::to_string(MENUS_SCENE_PHASE_MS(p) + kTriangleToMs) + ":P");
  }
  return script;
}

std::string menu_script() {
  std::string script;
  for (int p = 0; p < MENUS_SCENE_PHASES; ++p) {
    script = joined(script, std::to_string(MENUS_SCENE_PHASE_MS(p) + kKeysAfterMs) + ":" + kPhaseKeys[p]);
  }
  return script;
}

// dir must already exist, since the disc is written into it before any folder is created.
// settings.cfg and shots are only named in the environment, not created here.
ChildStart prepare_window_run(const test_support::XvfbServer& server, const fs::path& dir) {
  const fs::path disc = dir / "disc.iso";
  write_bytes(disc, test_support::disc_with_menu_packs());
  fs::create_directories(dir / "font");
  write_bytes(dir / "font" / "jpn0.pgf", test_support::build_pgf(test_support::menu_page_pgf_spec()));
  // One empty folder stands in for both the music and the texture folder, so the run finds no
  // files in either.
  fs::create_directories(dir / "empty");
  ChildStart start;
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
                                     {"TALVOK_MENU_SHOT_DIR", (dir / "shots").string()},
                                     {"FONTCONFIG_FILE", TALVOK_PINNED_FONTS},
                                     {"TALVOK_KEY_SCRIPT", key_script()},
                                     {"TALVOK_MENU_SCRIPT", menu_script()}});
  start.unset = {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_RENDER_SCALE", "TALVOK_RENDERER",
                 "TALVOK_DEV", "TALVOK_KEYBOARD"};
  return start;
}

}  // namespace menus_scene
