#include <iostream>

#include "kelprun/types.h"
#include "playback.h"
#include "replay_state.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/replay/viewer_battle.h"
#include "viewer/viewer_colours.h"

namespace talvok {
namespace {

std::array<i32, 4>& colour_choices() {
  static std::array<i32, 4> colours{-1, -1, -1, -1};
  return colours;
}

}  // namespace

const std::array<i32, 4>& viewer_colours() { return colour_choices(); }

void set_viewer_colours(const std::array<i32, 4>& colours) { colour_choices() = colours; }

void set_viewer_actor_input(u32 word) { replay_state().viewer_actor_input = word; }

void set_viewer_slot_input(unsigned slot, u32 word) {
  if (slot < 4) replay_state().viewer_slot_inputs[slot] = word;
}

bool replay_viewer_battle_active() { return replay_state().viewer_in_battle; }

// The battle-begin step clears the rematch-point mark; its first visit afterwards is the end
// of the intros.
bool viewer_battle_fighting() { return replay_state().viewer_in_battle && replay_state().rematch_point_seen; }

bool viewer_leave_gave_up() {
  return replay_state().player_state == PlayerState::Stopped && !replay_state().viewer_in_battle;
}

bool viewer_leave_battle() {
  ReplayModuleState& s = replay_state();
  if (!s.viewer_in_battle) return false;
  start_leave_sequence(s);
  // Without the script address and with the battle marked as run, the sequence ends as soon
  // as the fighters' slots are free.
  s.leave_script_base = 0;
  s.ticks_begun = true;
  s.viewer_in_battle = false;
  std::cout << "[viewer] leaving the battle (frame " << gpu_frame_number() << ")\n";
  return true;
}

}  // namespace talvok
