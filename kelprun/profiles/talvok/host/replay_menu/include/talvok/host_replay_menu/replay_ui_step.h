#pragma once
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

// The replay UI's part of every frame: the request from the patched title script, the buttons
// the game does not see during playback, saving the match just played and what happens when
// a replay ends. Main thread only.
namespace talvok {

// The guest word the title script and the host talk through, and the request value.
inline constexpr kelprun::u32 kReplayRequestWord = 0x08A409F8;
inline constexpr kelprun::u32 kReplayMenuRequest = 0x52504F50;

// What happens when the game's replay menu shows again after a replay.
enum class AfterReplay : kelprun::i32 { nothing = 0, list = 1, again = 2 };

struct ReplayUiStepState {
  AfterReplay after_replay = AfterReplay::nothing;
  std::string current_replay;
  std::string replay_to_rearm;
  std::string last_overlay_shot;
  kelprun::i32 message_key = -1;
};
ReplayUiStepState& replay_ui_step_state();

// Once a frame from the replay module's frame step.
void replay_ui_step(kelprun::Runtime& runtime);
// The modal menu; the chosen replay's path, empty when none was chosen.
std::string replay_menu_loop(kelprun::Runtime& runtime);
// The pause screen over the last frame: 0 resume, 1 restart, 2 back to the list.
int run_pause_screen(kelprun::Runtime& runtime);

}  // namespace talvok
