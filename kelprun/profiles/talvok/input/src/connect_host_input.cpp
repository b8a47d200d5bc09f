/*
 * Plugs the keyboard state, macros and window query into the shared input hooks, and returns host
 * input state to its defaults in one call.
 */
#include "talvok/input/connect_host_input.h"

#include "talvok/ctrl/input_hooks.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/key_bindings.h"
#include "talvok/input/key_table.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/local_devices.h"
#include "talvok/input/menu_buttons.h"

namespace talvok {

void connect_host_input() {
  // The lambdas capture nothing and look state up on each call, so a later reset_host_input needs
  // no reconnect.
  InputHooks& hooks = input_hooks();
  hooks.host_buttons = [] { return host_buttons(); };
  hooks.host_stick = [](kelprun::u8& x, kelprun::u8& y) {
    x = keyboard_input().key_stick_x;
    y = keyboard_input().key_stick_y;
  };
  hooks.macro_buttons = [](kelprun::i32 device) { return macro_buttons(device); };
  hooks.host_window_open = [] { return host_input::ask(host_input_hooks().window_open); };
}

void reset_host_input() {
  // Scripts in input_scripts() are left alone here; init_host_input handles those it needs after
  // this call.
  reset_keyboard();
  key_table().release_all();
  reset_local_devices();
  reset_menu_buttons();
  set_key_bindings({});
  set_macro_bindings({});
  developer_input() = DeveloperInput{};
  reset_host_input_hooks();
  host_controller() = HostController{};
}

}  // namespace talvok
