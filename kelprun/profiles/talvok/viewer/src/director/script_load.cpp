/*
 * Loads a script and decides when its cues start: at once in a battle that is ready, or later by
 * arming the director, with the scene loaded again first when the script asks for another cast,
 * another stage or the intro. An armed list is started by director_step, not here. A script that
 * cannot be read shows a notice and leaves the earlier one in place.
 */
#include <system_error>

#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace fs = std::filesystem;

namespace {

// A missing default script is supplied from the example beside the viewer; a failed copy is
// left for the read to report.
void copy_example_when_missing(const fs::path& path) {
  // Given an error_code, these calls report a failure in it instead of throwing.
  std::error_code error;
  if (fs::exists(path, error) || path.filename() != "director.txt") return;
  const fs::path example = viewer_state().program_folder / "director-example.txt";
  if (!fs::exists(example, error)) return;
  fs::copy_file(example, path, error);
}

struct AskedScene {
  std::string first, second;
  kelprun::i64 stage = 0;
  bool changed = false;
};

AskedScene asked_scene(const DirectorState& director, const ViewerState& viewer) {
  AskedScene scene;
  // Without a first name the whole present cast stays; cast2 alone has no effect.
  if (director.cast1.empty()) {
    scene.first = viewer.character;
    scene.second = viewer.character2;
  } else {
    scene.first = director.cast1;
    // The same name twice counts as one character, so "cast a a" leaves the second empty.
    scene.second = director.cast2 == scene.first ? std::string() : director.cast2;
  }
  // 0 means that the script asks for no stage and the present one stays.
  scene.stage = director.script_stage != 0 ? static_cast<kelprun::i64>(director.script_stage) : viewer.stage;
  scene.changed = scene.first != viewer.character || scene.second != viewer.character2 || scene.stage != viewer.stage;
  return scene;
}

}  // namespace

void load_director_script(const fs::path& path) {
  copy_example_when_missing(path);
  std::string error;
  if (!read_director_script(path, error)) {
    show_viewer_notice("Director: " + error);
    return;
  }
  DirectorState& director = director_state();
  ViewerState& viewer = viewer_state();
  const AskedScene scene = asked_scene(director, viewer);
  // The intro needs the scene loaded again even when cast and stage already match.
  const bool reload = scene.changed || director.start_intro;
  show_viewer_notice("Director: " + path.filename().string() + (reload ? " (loading the scene)" : ""));
  const bool battle = viewer_battle_active();
  if (!reload && battle) {
    if (viewer.ready_count >= director_ready_frames()) {
      run_director_cues();
    } else {
      director.armed = true;
    }
    return;
  }
  director.armed = true;
  director.running = false;
  // No battle and nothing to change: the armed list waits for the next battle.
  if (!battle && !reload) return;
  viewer.stage = static_cast<i32>(scene.stage);
  if (battle) {
    reload_viewer_scene(scene.first, scene.second);
  } else {
    // With no battle there is no scene to reload, so the names are only stored.
    viewer.character = scene.first;
    viewer.character2 = scene.second;
  }
}

}  // namespace talvok
