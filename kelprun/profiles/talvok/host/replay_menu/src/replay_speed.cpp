/*
 * Keeps the replay speed in tenths of normal, steps it among 5, 10 and 20, and gives the pacing a
 * speed for the player's state.
 */
#include "talvok/host_replay_menu/replay_speed.h"

#include "talvok/input/menu_buttons.h"
#include "talvok/replay/replay.h"

namespace talvok {

kelprun::i32& replay_speed_tenths() {
  static kelprun::i32 tenths = 10;
  return tenths;
}

void step_replay_speed(kelprun::u32 buttons) {
  kelprun::i32& tenths = replay_speed_tenths();
  // One step down: 20 goes to 10, 10 to 5, and 5 stays.
  if (buttons & kMenuL) tenths = tenths == 20 ? 10 : 5;
  if (buttons & kMenuR) tenths = tenths == 5 ? 10 : 20;
}

std::string replay_speed_label() {
  switch (replay_speed_tenths()) {
    case 5: return "x0.5";
    case 20: return "x2";
    default: return "";
  }
}

kelprun::i32 replay_speed() {
  if (live_game_active()) return live_game_speed();
  switch (replay_player_state()) {
    case PlayerState::Armed:
    // Eight times normal, whatever speed the player chose.
    case PlayerState::Leaving: return 80;
    case PlayerState::Playing: return replay_speed_tenths();
    default: return 10;
  }
}

}  // namespace talvok
