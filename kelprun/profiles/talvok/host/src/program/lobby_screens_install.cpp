/*
 * Connects the lobby's screens, faces and fighter names to the modules that ask for them through
 * hooks. The same face source goes to both the texture mods and the program's lobby.
 */
#include "talvok/host/lobby_screens_install.h"

#include <algorithm>

#include "talvok/live_switches/feature_hooks.h"
#include "talvok/lobby_screens/lobby_pictures.h"
#include "talvok/menu_pictures/lobby_faces.h"
#include "talvok/menu_pictures/roster_names.h"
#include "talvok/netplay/program_lobby.h"
#include "talvok/texture_mods/texture_mods_inputs.h"

namespace talvok {

void install_lobby_screens() {
  HostFeatureHooks& hooks = host_feature_hooks();
  hooks.lobby_screen = lobby_screen;
  hooks.draw_post_match = draw_post_match;
  hooks.draw_match_ended = [](const std::string& message, int seconds_left, const u32* picture, int width,
                              int height, u32* canvas) {
    // The picture is drawn into its own buffer first, so a false answer leaves the canvas
    // untouched. On success the whole buffer is copied, and the canvas must have room for all of
    // it.
    std::vector<u32> out;
    if (!draw_match_ended(message, seconds_left, picture, width, height, out)) return false;
    std::copy(out.begin(), out.end(), canvas);
    return true;
  };
  TextureModsInputs& inputs = texture_mods_inputs();
  inputs.lobby_faces = [] { return lobby_faces(); };
  program_lobby().system().faces = [] { return lobby_faces(); };
  inputs.fighter_display_name = fighter_display_name;
}

}  // namespace talvok
