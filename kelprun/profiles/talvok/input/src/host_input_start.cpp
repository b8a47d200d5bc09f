/*
 * Starts host input from environment settings and drives its per-frame work. init_host_input comes
 * first: it resets the state and parses the scripts that need no window, and
 * init_host_input_window then relies on the configured controller. After that host_input_frame
 * runs the polls in a fixed order, and host_controller_report sums up the connection and use
 * counters.
 */
#include "talvok/input/host_input_start.h"

#include <iostream>

#include "kelprun/env.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"

namespace talvok {

namespace {

// Borrows the string, so the pointer is valid only while the environment object lives; null stands
// for an unset variable.
const char* text_of(const std::optional<std::string>& value) { return value ? value->c_str() : nullptr; }

bool starts_with(const std::optional<std::string>& value, char c) { return value && !value->empty() && (*value)[0] == c; }

}  // namespace

HostInputEnvironment host_input_environment() {
  using kelprun::env_string;
  return {env_string("TALVOK_CONTROLLER"), env_string("TALVOK_PAD_SCRIPT"), env_string("TALVOK_MENU_SCRIPT"),
          env_string("TALVOK_KEY_SCRIPT"),  env_string("TALVOK_KEYBOARD"),   env_string("TALVOK_DEV"),
          env_string("TALVOK_DEV_POST_MATCH"), env_string("TALVOK_FOLLOW_CONTROLS")};
}

void init_host_input(const HostInputEnvironment& e) {
  reset_host_input();
  InputScripts& scripts = input_scripts();
  // reset_host_input does not touch the scripts, and the key script is parsed only for a window,
  // so keys from an earlier start would otherwise stay active.
  scripts.keys.clear();
  scripts.menu_key_queue.clear();
  parse_pad_script(text_of(e.pad_script), std::cout);
  // Copies pad_scripted, so the pad script has to be parsed first.
  configure_host_controller(text_of(e.controller));
  parse_menu_script(text_of(e.menu_script), std::cout);
  parse_post_match_script(text_of(e.post_match));
}

void init_host_input_window(const HostInputEnvironment& e, const std::function<void()>& start_pads,
                            const std::filesystem::path& developer_file) {
  const HostController& c = host_controller();
  if (c.enabled && !c.scripted && start_pads) start_pads();
  parse_key_script(text_of(e.key_script), std::cout);
  if (starts_with(e.keyboard, '0')) keyboard_input().keyboard_enabled = false;
  if (starts_with(e.developer, '1')) {
    developer_input().developer_mode = true;
    read_dev_settings(developer_file);
    if (starts_with(e.follow_controls, '0')) developer_input().follow_controls = false;
  }
}

void host_input_frame() {
  poll_keyboard();
  // Taken before the pad is merged in, so device 4 reports keys only; the held mask is narrowed
  // last, against keyboard and pad together.
  copy_keyboard_only();
  poll_host_controller();
  narrow_held_mask();
}

bool host_menu_keys_frame() {
  run_menu_script(0, host_input::script_ms());
  std::deque<kelprun::i32>& queue = menu_key_queue();
  // F1 is taken from the front only; other keys stay queued, and an F1 behind them waits its turn.
  if (!queue.empty() && queue.front() == vk::kF1) {
    queue.pop_front();
    return true;
  }
  return key_pressed(vk::kF1);
}

std::string host_controller_report(bool window) {
  const HostController& c = host_controller();
  if (!window && c.connections == 0 && c.losses == 0 && c.press_frames == 0 && c.stick_frames == 0) return {};
  return std::string(window ? "  controller: " : "Host controller: ") + (c.connected ? "connected" : "not connected") +
         " at exit, connected " + std::to_string(c.connections) + " times and lost " + std::to_string(c.losses) +
         " times; its buttons went down on " + std::to_string(c.press_frames) + " frames and its stick was moved on " +
         std::to_string(c.stick_frames) + "\n";
}

}  // namespace talvok
