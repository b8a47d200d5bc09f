/*
 * Combines the host's polled buttons with scripted keys and paces the menu loops, so that a
 * scripted run without a window goes through the same calls as a player's.
 */
#include "menu_loop/host_keys.h"

#include <chrono>
#include <thread>

#include "talvok/gpu/window_calls.h"
#include "talvok/input/menu_buttons.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace talvok {

kelprun::u32 menu_poll_with_script() {
  const kelprun::u32 buttons = poll_menu_buttons() | next_scripted_key();
  return static_cast<kelprun::i32>(buttons) < 0 ? 0 : buttons;
}

bool keys_can_come() { return host_window_open() || !replay_ui_state().scripted_keys.empty(); }

void menu_frame_sleep() {
  std::this_thread::sleep_for(std::chrono::milliseconds(host_window_open() ? 16 : 1));
}

}  // namespace talvok
