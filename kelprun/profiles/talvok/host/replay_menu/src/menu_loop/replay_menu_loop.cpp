/*
 * Runs the replay menu until it ends and returns the chosen replay's path, or an empty string
 * without a choice. Each pass hands one poll to the input handler, then draws and presents the
 * sections that handler left on the stack.
 */
#include <iostream>

#include "kelprun/runtime.h"
#include "menu_loop/host_keys.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_state.h"
#include "talvok/host_replay_menu/replay_menu.h"
#include "talvok/host_replay_menu/replay_menu_drawing.h"
#include "talvok/host_replay_menu/replay_ui_step.h"
#include "talvok/input/menu_buttons.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace talvok {

std::string replay_menu_loop(kelprun::Runtime&) {
  ReplayUiState& state = replay_ui_state();
  state.open_request = false;
  menu_pictures();
  state.menu_done = false;
  state.chosen_replay.clear();
  // A stack left from before is kept, so the menu reopens where it was. After a replay it is
  // rebuilt with the list above the entries, so Back from the list has a page to return to.
  if (state.section_stack.empty() || state.reopen_at_list) {
    state.section_stack = {kSectionEntries};
    if (state.reopen_at_list) {
      rescan_replays();
      state.section_stack.push_back(kSectionReplays);
    }
  }
  state.reopen_at_list = false;
  std::cout << "[replay ui] section opened at game time " << virtual_time() / 1000 << " ms\n";
  poll_menu_buttons();
  std::string last_shot;
  Canvas canvas;
  for (;;) {
    ++state.menu_frames;
    const kelprun::u32 buttons = menu_poll_with_script();
    replay_menu_input(buttons);
    if (state.menu_done) break;
    draw_replay_sections(canvas);
    const std::string top = state.section_stack.empty() ? "" : std::to_string(state.section_stack.back());
    // Idle frames on an unchanged section write no shot.
    if (buttons != 0 || top != last_shot) {
      write_ui_shot(canvas, top);
      last_shot = top;
    }
    present_menu_canvas(canvas.pixels.data(), Canvas::kWidth, Canvas::kHeight);
    if (host_state().window_closed) break;
    // Without keys to wait for, a running export still keeps the loop alive.
    if (!keys_can_come() && !replay_export_calls().progress().running) break;
    menu_frame_sleep();
  }
  end_host_screen();
  if (!state.chosen_replay.empty()) state.section_stack = {kSectionEntries};
  return state.chosen_replay;
}

}  // namespace talvok
