/*
 * Fills the viewer state at start-up from defaults, environment variables, a director script and
 * the command-line scene. The sources are applied in that order and later ones overwrite earlier
 * ones, so moving a step changes which setting wins. Paths are set before the files they name are
 * read. When the viewer is not switched on, the state keeps its defaults apart from the character
 * code.
 */
#include "talvok/viewer/viewer_setup.h"

#include <iostream>
#include <limits>
#include <string>

#include "kelprun/env.h"
#include "setup/number_words.h"
#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director_state.h"
#include "talvok/viewer/viewer_files.h"
#include "talvok/viewer/viewer_state.h"
#include "viewer_codes_table.h"

namespace talvok {

namespace fs = std::filesystem;

const std::string& default_character_code() {
  static const std::string code = kViewerDefaultCode;
  return code;
}

const std::vector<std::string>& left_out_codes() {
  static const std::vector<std::string> codes(std::begin(kViewerLeftOutCodes), std::end(kViewerLeftOutCodes));
  return codes;
}

// Table names are tried before single characters, so "[" gives 219 and not its character code 91.
// Other single characters give their own code without a change of case: "A" is 65 and "a" is 97.
// Longer unknown names and an empty name give 0.
u32 key_code_from_name(std::string_view name) {
  struct Named {
    std::string_view name;
    u32 code;
  };
  static constexpr Named kNames[] = {{"ENTER", 13}, {"SPACE", 32}, {"SHIFT", 16}, {"F9", 120},
                                     {"[", 219},    {"]", 221},    {"-", 189},    {"=", 187}};
  for (const Named& named : kNames) {
    if (named.name == name) return named.code;
  }
  if (name.size() == 1) return static_cast<unsigned char>(name[0]);
  return 0;
}

namespace {

// A variable counts only when it is set and not empty.
std::optional<std::string> set_value(std::optional<std::string> value) {
  if (value && value->empty()) return std::nullopt;
  return value;
}

// Pieces without a colon are skipped: "30:ENTER,oops,45:A" gives two entries, with key codes 13
// and 65. A comma always ends a piece, so it cannot be named as a key.
std::vector<ScriptedKey> scripted_keys_of(std::string_view text) {
  std::vector<ScriptedKey> keys;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    if (const std::size_t colon = piece.find(':'); colon != std::string_view::npos) {
      keys.push_back({leading_digits(piece, std::numeric_limits<u64>::max()), key_code_from_name(piece.substr(colon + 1))});
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return keys;
}

// The director script named by TALVOK_VIEWER_DIRECTOR, read at once when there is a director.
void read_named_director_script(ViewerState& viewer, const fs::path& path) {
  DirectorState& director = director_state();
  // The path is kept even when no reader is installed or the read fails.
  director.script_path = path;
  const ViewerDirectorHooks& hooks = viewer_director_hooks();
  if (!hooks.read_director_script) return;
  std::string error;
  if (!hooks.read_director_script(path, error)) {
    std::cout << "[director] " << error << "\n";
    return;
  }
  if (!director.cast1.empty()) {
    viewer.character = director.cast1;
    // An empty second character means the first one appears twice, so a script that casts the same
    // code twice is stored that way.
    viewer.character2 = director.cast2 == director.cast1 ? std::string() : director.cast2;
  }
  // Stage 0 in the script means none was named, and the earlier choice stays.
  if (director.script_stage != 0) viewer.stage = static_cast<i32>(director.script_stage);
  director.armed = true;
}

void take_command_line_scene(ViewerState& viewer) {
  CommandLineScene& scene = command_line_scene();
  if (!scene.present) return;
  if (!scene.codes[0].empty()) viewer.character = scene.codes[0];
  // This is assigned even when the scene names no second code, so a second character from the
  // environment or a script is dropped.
  viewer.character2 = !scene.codes[1].empty() && scene.codes[1] != viewer.character ? scene.codes[1] : std::string();
  if (scene.stage != 0) viewer.stage = scene.stage;
  viewer.character3 = scene.codes[2];
  viewer.character4 = scene.codes[3];
  // The resolved cast is written back before the cues are built. With codes "" and "" and the
  // viewer on "abc", both become "abc".
  scene.codes[0] = viewer.character;
  scene.codes[1] = viewer.character2.empty() ? viewer.character : viewer.character2;
  const ViewerDirectorHooks& hooks = viewer_director_hooks();
  if (!hooks.build_command_line_cues) return;
  hooks.build_command_line_cues();
  director_state().armed = true;
}

}  // namespace

void viewer_setup(kelprun::Runtime& runtime, const fs::path& program_folder) {
  // Cleared before the switch is tested, so a second call without the switch also turns the viewer
  // off.
  viewer_state() = ViewerState{};
  viewer_state().character = default_character_code();
  director_state() = DirectorState{};
  ViewerState& viewer = viewer_state();
  const std::optional<std::string> mode = set_value(kelprun::env_string("TALVOK_VIEWER"));
  // Only the first character counts: "1" and "10" switch the viewer on, "0" and "yes" do not.
  // Indexing it is valid because set_value has already dropped empty text.
  if (!mode || (*mode)[0] != '1') return;

  viewer.on = true;
  viewer.runtime = &runtime;
  viewer.program_folder = program_folder;
  viewer.setup_path = program_folder / "viewer-setup.qrnr";
  if (auto value = set_value(kelprun::env_string("TALVOK_VIEWER_SETUP"))) viewer.setup_path = fs::path(*value);
  viewer.setup4_path = program_folder / "viewer-setup4.qrnr";
  if (auto value = set_value(kelprun::env_string("TALVOK_VIEWER_SETUP4"))) viewer.setup4_path = fs::path(*value);
  if (auto value = set_value(kelprun::env_string("TALVOK_VIEWER_CHARACTER"))) viewer.character = *value;
  // Compared with the first character after its own variable has been applied, so the order of
  // these two reads matters.
  if (auto value = set_value(kelprun::env_string("TALVOK_VIEWER_CHARACTER2")); value && *value != viewer.character) {
    viewer.character2 = *value;
  }
  if (auto value = set_value(kelprun::env_string("TALVOK_VIEWER_STAGE"))) {
    viewer.stage = static_cast<i32>(leading_digits(*value, std::numeric_limits<i32>::max()));
  }
  if (auto value = set_value(kelprun::env_string("TALVOK_VIEWER_NEXT"))) viewer.next_path = fs::path(*value);
  viewer.presets_path = program_folder / "viewer-presets.cfg";
  if (auto value = set_value(kelprun::env_string("TALVOK_VIEWER_PRESETS"))) viewer.presets_path = fs::path(*value);
  read_viewer_presets();

  // The default script is only remembered here; a script is read during setup only when the
  // variable names one.
  director_state().script_path = program_folder / "director.txt";
  if (auto value = set_value(kelprun::env_string("TALVOK_VIEWER_DIRECTOR"))) read_named_director_script(viewer, fs::path(*value));
  if (auto value = set_value(kelprun::env_string("TALVOK_VIEWER_SCRIPT"))) viewer.scripted_keys = scripted_keys_of(*value);
  take_command_line_scene(viewer);
  viewer.clean_view = false;
  // The marks file is looked up in viewer.program_folder, so this must come after that field is
  // set.
  read_camera_marks();

  std::cout << "[viewer] on: " << viewer.character << " and "
            << (viewer.character2.empty() ? viewer.character : viewer.character2) << ", stage " << viewer.stage
            << ", setup " << viewer.setup_path.string() << "\n";
}

}  // namespace talvok
