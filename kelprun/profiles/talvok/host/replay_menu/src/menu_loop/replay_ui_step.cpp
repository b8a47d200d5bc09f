/*
 * Advances the replay UI by one step: it reads the player's status, updates the overlay shot and
 * the timed message, polls the buttons and routes them to the live game, the save offer or the
 * player. Leaving a replay spans several steps: the key handler records what shall follow, and
 * once the return is reported and the menu shows, back_from_replay either launches the replay
 * again or requests the menu at its list. The pause screen and the menu loop run inside a step and
 * block it until they end.
 */
#include "talvok/host_replay_menu/replay_ui_step.h"

#include <chrono>
#include <vector>

#include "kelprun/runtime.h"
#include "menu_loop/host_keys.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/game_state/game_state.h"
#include "talvok/host_replay_menu/replay_speed.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/menu_buttons.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/replay/replay.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;

i64 now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The last displayed frame at the canvas's size (nearest), opaque; black without one.
Canvas frame_canvas(kelprun::Runtime& runtime) {
  Canvas canvas;
  std::vector<u32> frame;
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
  if (!last_frame_pixels(runtime, frame, width, height) || width <= 0 || height <= 0) return canvas;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      canvas.pixels[static_cast<std::size_t>(y) * Canvas::kWidth + x] =
          0xFF000000u | frame[static_cast<std::size_t>(y * height / Canvas::kHeight) * width + x * width / Canvas::kWidth];
    }
  }
  return canvas;
}

// An overlay shot whenever the player's state, the save offer or the message changes.
void overlay_shot(kelprun::Runtime& runtime, const ReplayPlayerStatus& status) {
  if (replay_ui_state().shots_folder.empty()) return;
  std::string name = std::to_string(status.state);
  // State 2 with an unsaved offer and a message showing gives "2pn".
  if (status.save_offered && !status.saved) name += "p";
  if (timed_message_showing(now_ns())) name += "n";
  std::string& last = replay_ui_step_state().last_overlay_shot;
  if (name == last) return;
  // Remembered before the overlay is asked to draw, so a situation without an overlay is not tried
  // again at each step.
  last = name;
  Canvas canvas = frame_canvas(runtime);
  const auto& overlay = host_feature_hooks().replay_player_overlay;
  if (overlay && overlay(canvas.pixels.data(), Canvas::kWidth, Canvas::kHeight)) write_ui_shot(canvas, "overlay" + name);
}

// A timed message belongs to the situation it was shown in: it goes when that changes.
void message_situation(kelprun::Runtime& runtime, const ReplayPlayerStatus& status) {
  // The low three bits hold the flags, so states cannot collide: state 3 with a save offer during
  // a battle gives 3 * 8 + 4 + 1 = 29.
  const kelprun::i32 key = status.state * 8 + (status.save_offered ? 4 : 0) +
                           (battle_in_progress(runtime.memory) ? 1 : 0) + (training_battle_active(runtime.memory) ? 2 : 0);
  kelprun::i32& kept = replay_ui_step_state().message_key;
  if (!timed_message_showing(now_ns())) {
    // Without a message the key follows the situation, so a new message is later compared with the
    // situation it appeared in.
    kept = key;
  } else if (key != kept) {
    // An empty text with no duration replaces the message and so ends it.
    show_timed_message("", 0, now_ns());
  }
}

void leave_for(AfterReplay after) {
  ReplayUiStepState& step = replay_ui_step_state();
  step.after_replay = after;
  if (after == AfterReplay::again || after == AfterReplay::list) step.replay_to_rearm = step.current_replay;
  leave_replay_battle();
}

void player_keys(kelprun::Runtime& runtime, const ReplayPlayerStatus& status, u32 buttons) {
  ReplayUiStepState& step = replay_ui_step_state();
  switch (static_cast<PlayerState>(status.state)) {
    case PlayerState::Playing:
      if (!status.file_name.empty()) step.current_replay = status.file_name;
      step_replay_speed(buttons);
      if (buttons & kMenuStart) {
        // Blocks until the pause ends. Result 0 needs no action, as the replay simply goes on; 1
        // and 2 are the Restart and list rows.
        const int choice = run_pause_screen(runtime);
        if (choice == 1) leave_for(AfterReplay::again);
        if (choice == 2) leave_for(AfterReplay::list);
      }
      break;
    case PlayerState::Finished:
      if (buttons & kMenuConfirm) {
        leave_for(AfterReplay::again);
      } else if (buttons & kMenuBack) {
        step.after_replay = AfterReplay::list;
        leave_replay_battle();
      }
      break;
    case PlayerState::Stopped:
      if (buttons & (kMenuConfirm | kMenuBack)) {
        step.after_replay = AfterReplay::list;
        leave_replay_battle();
      }
      break;
    default: break;
  }
}

void back_from_replay() {
  ReplayUiState& state = replay_ui_state();
  ReplayUiStepState& step = replay_ui_step_state();
  clear_returned_from_replay();
  // The speed outlives a replay, so it goes back to normal here for the next one.
  replay_speed_tenths() = 10;
  // If arming fails, after_replay is still "again", so the branch below opens the list instead.
  if (step.after_replay == AfterReplay::again && arm_replay(step.replay_to_rearm)) {
    launch_replay_from_main_menu();
  } else if (step.after_replay != AfterReplay::nothing) {
    state.open_request = true;
    state.reopen_at_list = true;
  }
  step.after_replay = AfterReplay::nothing;
}

}  // namespace

ReplayUiStepState& replay_ui_step_state() {
  static ReplayUiStepState state;
  return state;
}

void replay_ui_step(kelprun::Runtime& runtime) {
  ReplayUiState& state = replay_ui_state();
  const ReplayPlayerStatus status = replay_player_status();
  if (runtime.memory.load32(kReplayRequestWord) == kReplayMenuRequest) {
    // Overwrites the request, so that one request opens the menu once.
    runtime.memory.store32(kReplayRequestWord, 1);
    state.open_request = true;
  }
  overlay_shot(runtime, status);
  message_situation(runtime, status);

  u32 buttons = 0;
  if (keys_can_come()) {
    // Without a window or scripted keys the buttons stay 0, and the step goes on just for a
    // pending return or open request.
    buttons = poll_menu_buttons();
  } else if (!status.returned_from_replay && !state.open_request) {
    return;
  }
  // Without a window, scripted keys are taken here while the player has a nonzero state or a save
  // is offered. Otherwise they are left for the menu loop, which takes its own.
  if (!host_window_open() && (status.state != 0 || status.save_offered)) buttons |= next_scripted_key();
  if (static_cast<kelprun::i32>(buttons) < 0) buttons = 0;

  if (live_game_active()) {
    if (buttons & kMenuBack) stop_live_game();
    if ((buttons & kMenuSelect) || function_key_pressed(5)) toggle_spectator_overlay(1);
    if ((buttons & kMenuTriangle) || function_key_pressed(6)) toggle_spectator_overlay(2);
    // A live game ends the step here, so its buttons reach neither the save offer nor the replay
    // player, and no menu opens over it.
    return;
  }
  if (status.save_offered && !status.saved && (buttons & kMenuSelect)) {
    show_timed_message(save_match_replay() ? "リプレイを保存しました  Replay saved" : "保存できませんでした  Could not save the replay",
                       2.0, now_ns());
  }
  player_keys(runtime, status, buttons);
  // Comes before the check of open_request, which it may set, so the list can open in this same
  // step.
  if (status.returned_from_replay && replay_menu_showing()) back_from_replay();
  if (state.open_request && replay_menu_showing()) {
    const std::string chosen = replay_menu_loop(runtime);
    // An empty path means the menu was closed without a choice, and nothing is launched.
    if (!chosen.empty()) {
      replay_ui_step_state().current_replay = chosen;
      launch_replay_from_main_menu();
    }
  }
}

}  // namespace talvok
