/*
 * Points the viewer's hook table at the director's functions, so the viewer can call them without
 * naming them; it must run before those hooks are used.
 */
#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_setup.h"

namespace talvok {

void install_director() {
  ViewerDirectorHooks& hooks = viewer_director_hooks();
  hooks.read_director_script = read_director_script;
  hooks.build_command_line_cues = build_command_line_cues;
  hooks.director_step = director_step;
  hooks.stop_director = stop_director;
  hooks.load_director_script = load_director_script;
  hooks.capture_director_view = capture_director_view;
}

}  // namespace talvok
