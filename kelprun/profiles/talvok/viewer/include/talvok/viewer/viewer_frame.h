#pragma once
#include <array>
#include <filesystem>
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

// The viewer's step once per displayed frame and the calls beside it.
namespace talvok {

void viewer_frame(kelprun::Runtime& runtime);
bool viewer_enabled();
// Shows the text on the viewer panel for 180 viewer frames and logs it.
void show_viewer_notice(const std::string& text);
// Actor 0-3's action number: the first in-play fighter of object slots a and a + 2; -1 none.
kelprun::i64 actor_action(const kelprun::Runtime& runtime, int actor);
// PSP-style buttons of an actor program as the fighter input word the replay module injects.
kelprun::u32 program_buttons_to_actor_input(kelprun::u32 buttons, bool faces_positive);

// Actor 1's key-chosen move: from its first step, and this frame's buttons of its playback.
void play_move_from_start();
kelprun::u32 move_playback_buttons();

// Beside the director: the scene reload, the camera as eye and target, the camera marks and
// the pass-shot request.
void reload_viewer_scene(const std::string& first, const std::string& second);
std::array<float, 6> camera_look_pose();
void set_camera_mark(int mark);
void request_viewer_pass_shot(const std::filesystem::path& prefix, bool from_director);

}  // namespace talvok
