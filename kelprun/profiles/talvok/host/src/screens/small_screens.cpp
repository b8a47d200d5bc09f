/*
 * Runs two short modal screens on the shared screen loop: the question whether to close the game,
 * and the choice of a device for each local player. Each keeps its row and answer in local
 * variables that the draw and act steps change by reference, so those must live until run_screen
 * returns. The end it returns then decides what is logged, which hooks run and how the screen is
 * left. The prompt's answer stays local, while device choices are written straight into the shared
 * assignment.
 */
#include <algorithm>
#include <ostream>

#include "kelprun/runtime.h"
#include "screens/screen_frame.h"
#include "talvok/host/host_screens.h"
#include "talvok/host/host_state.h"
#include "talvok/host/local_assignment.h"
#include "talvok/host/menu_text_raster.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/local_devices.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/local_play/local_players.h"
#include "talvok/menu_pages/assignment_pages.h"

namespace talvok {
namespace {

const std::vector<int> kSmallScreenKeys = {'W',      'S',       'A',       'D',       vk::kUp,    vk::kDown,
                                           vk::kLeft, vk::kRight, vk::kOem1, vk::kOem7, vk::kReturn, vk::kEscape};

std::array<bool, 4> connected_pads() {
  std::array<bool, 4> connected{};
  for (int n = 0; n < 4; ++n) connected[static_cast<std::size_t>(n)] = local_pad_connected(n);
  return connected;
}

}  // namespace

void run_close_prompt(const ScreenOpening& o) {
  ScreenContext context{o.runtime, o.pixels, o.width, o.height, o.clock, o.log};
  MenuPage page;
  build_close_prompt_page(page);
  // Row 0 is yes, so the prompt opens on no and a confirm without moving keeps the game running.
  int row = 1;
  bool yes = false;
  ScreenSteps steps;
  steps.keys = kSmallScreenKeys;
  steps.start_confirms = true;
  steps.reset_pads = false;
  steps.draw = [&] { menu_text_raster(o.pixels, o.width, o.height, row, page); };
  steps.act = [&](const ScreenActions& a, int) {
    if (a.back) return ScreenStep{true, false};
    if (a.confirm()) {
      yes = row == 0;
      return ScreenStep{true, false};
    }
    if (a.up || a.down || a.left || a.right) {
      // With two rows, any direction moves to the other one: 1 - 0 is 1 and 1 - 1 is 0.
      row = 1 - row;
      return ScreenStep{false, true};
    }
    return ScreenStep{};
  };
  HostState& state = host_state();
  const ScreenEnd end = run_screen(context, steps);
  // run_screen has already resumed the sound and stopped the run in this case.
  if (end == ScreenEnd::window_closed) return;
  // The pacing base is cleared only when the game goes on.
  leave_screen(true, !yes);
  o.log << "[host] close the game? " << (yes ? "yes" : "no") << " (frame " << state.gpu_frame << ")" << std::endl;
  if (!yes) return;
  // A yes ends the run with the same message as a window closed by the user.
  state.window_closed = true;
  o.runtime.record_error("The window was closed");
}

void run_local_assignment(const ScreenOpening& o) {
  ScreenContext context{o.runtime, o.pixels, o.width, o.height, o.clock, o.log};
  LocalAssignment& assignment = local_assignment();
  LocalAssignmentState view;
  bool go_on = false;
  const auto draw = [&] {
    view.connected = connected_pads();
    view.assignment = assignment.devices;
    MenuPage page;
    build_local_multiplayer_page(view, page);
    menu_text_raster(o.pixels, o.width, o.height, view.row, page);
  };
  ScreenSteps steps;
  steps.keys = kSmallScreenKeys;
  steps.start_confirms = true;
  steps.script_at_entry = true;
  // The opening's fill comes after the pads were looked for at entry, before the first drawing.
  bool filled = false;
  steps.draw = [&] {
    // The flag keeps later redraws from filling again over the players' choices.
    if (!filled) fill_local_assignment(assignment, connected_pads());
    filled = true;
    draw();
  };
  steps.act = [&](const ScreenActions& a, int) {
    const std::array<bool, 4> connected = connected_pads();
    // Done before the buttons are looked at, so a step in this iteration starts from devices that
    // match the pads now there.
    if (a.pads_changed) fill_local_assignment(assignment, connected);
    if (a.back) return ScreenStep{true, false};
    // Enter goes on from any row, but accept does so on row 4 alone; on rows 0 to 3 it steps the
    // player's device forward.
    if (a.enter || (a.accept && view.row == 4)) {
      go_on = true;
      return ScreenStep{true, false};
    }
    const int before_row = view.row;
    const std::array<int, 4> before = assignment.devices;
    // Rows 0 to 3 are the players and row 4 goes on; up from row 0 gives (0 + 4) % 5 = 4.
    if (a.up) view.row = (view.row + 4) % 5;
    if (a.down) view.row = (view.row + 1) % 5;
    const int direction = a.right || a.accept ? 1 : a.left ? -1 : 0;
    // The row may have moved just above, so the change goes to the row now selected.
    if (view.row <= 3 && direction != 0) {
      assignment.devices[static_cast<std::size_t>(view.row)] = next_local_device(assignment, connected, view.row, direction);
    }
    return ScreenStep{false, a.pads_changed || view.row != before_row || assignment.devices != before};
  };
  // Without a window only a scripted key (the loop looks at the queue) or a pad can answer;
  // the virtual clock stands still, so no later menu-script entry comes due meanwhile.
  steps.nothing_to_wait_for = [] {
    const std::array<bool, 4> connected = connected_pads();
    // Scripted pads count as an answer still to come even when no pad is connected.
    return !host_controller().scripted && std::find(connected.begin(), connected.end(), true) == connected.end();
  };
  const ScreenEnd end = run_screen(context, steps);
  if (end == ScreenEnd::window_closed) return;
  HostFeatureHooks& hooks = host_feature_hooks();
  // Reached by back and by nothing_to_wait_for alike. Confirmed is not set, but device changes
  // already made stay in the shared assignment unless the hook undoes them.
  if (!go_on) {
    if (hooks.leave_local_assignment) hooks.leave_local_assignment();
    o.log << (end == ScreenEnd::nothing_to_wait_for
                  ? "[local] backed out of the assignment screen: no window, pad or scripted key can answer it"
                  : "[local] backed out of the assignment screen")
          << std::endl;
    leave_screen(true, true);
    return;
  }
  // Set before the hook runs, so the hook already finds the assignment confirmed.
  assignment.confirmed = true;
  if (hooks.apply_local_assignment) hooks.apply_local_assignment(assignment.devices);
  o.log << "[local] players:";
  for (int p = 0; p < 4; ++p) {
    o.log << (p == 0 ? " " : ", ") << p + 1 << " " << local_device_name(assignment.devices[static_cast<std::size_t>(p)]);
  }
  o.log << std::endl;
  // Going on does not latch Escape or withhold held buttons, unlike backing out.
  leave_screen(false, true);
}

}  // namespace talvok
