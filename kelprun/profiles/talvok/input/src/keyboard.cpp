/*
 * Turns host keys into the PSP button mask and stick bytes of KeyboardInput. poll_keyboard
 * rebuilds them from fixed keys, bound keys and the special meanings of Enter and Escape, using a
 * focus flag refreshed at its start. The host controller is then merged into the same fields, and
 * host_buttons hands out the result less the held mask. key_down reports a level and admits
 * scripted keys, while key_pressed reports edges from the real key table only, through its own
 * latches.
 */
#include "talvok/input/keyboard.h"

#include <array>
#include <fstream>
#include <string>

#include "talvok/ctrl/controller.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_bindings.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/key_table.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {

using kelprun::u32;
using host_input::ask;

namespace {

struct KeyboardLatches {
  bool focus = false;
  std::array<bool, 256> was_down{};
};

KeyboardLatches& latches() {
  static KeyboardLatches l;
  return l;
}

bool valid_key(int key) { return key >= 1 && key <= 255; }

bool refresh_focus() {
  const HostInputHooks& h = host_input_hooks();
  // Cached so that all keys in one poll see the same focus answer.
  latches().focus = keyboard_input().keyboard_enabled && ask(h.window_open) && ask(h.window_foreground);
  return latches().focus;
}

}  // namespace

// Enter counts only outside Alt+Enter. enter_after_alt keeps it silent when Alt is let go first,
// until Enter itself comes up.
bool key_down_through_enter_rule(int key) {
  KeyboardInput& k = keyboard_input();
  if (key != vk::kReturn) return key_down(key);
  if (!key_down(vk::kReturn)) {
    k.enter_after_alt = false;
    return false;
  }
  return !k.enter_after_alt && !key_down(vk::kMenu);
}

namespace {

void enter_meaning(KeyboardInput& k) {
  if (!key_down(vk::kReturn)) k.enter_after_alt = false;  // the Alt+Enter is over
  if (key_down(vk::kReturn) && !k.enter_after_alt && !key_down(vk::kMenu)) {
    // The bit is chosen at the first frame of the press and kept for all of it.
    if (k.enter_button == 0) k.enter_button = menu_buttons_western() ? kPspCross : kPspCircle;
    k.key_buttons |= k.enter_button;
  } else {
    k.enter_button = 0;
  }
}

void escape_meaning(KeyboardInput& k) {
  if (!key_down(vk::kEscape)) {
    k.escape_button = 0;
    k.escape_latched = false;
    return;
  }
  // The meaning is fixed at the first frame of the press. If that frame asked for the close
  // prompt, the latch keeps the button at 0 until release, so a held Escape does not become Start
  // or cancel once the screen goes away.
  if (k.escape_button == 0 && !k.escape_latched) {
    if (ask(host_input_hooks().close_prompt_screen_showing)) {
      k.close_prompt_requested = true;
      k.escape_latched = true;
    } else if (pad_routine_running()) {
      k.escape_button = kPspStart;
    } else {
      k.escape_button = menu_buttons_western() ? kPspCircle : kPspCross;  // the game's cancel
    }
  }
  k.key_buttons |= k.escape_button;
}

}  // namespace

KeyboardInput& keyboard_input() {
  static KeyboardInput input;
  return input;
}

DeveloperInput& developer_input() {
  static DeveloperInput d;
  return d;
}

void read_dev_settings(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // With trailing spaces and carriage returns stripped, exactly freecam=1 turns it on and
    // another value turns it off. The last such line wins, and an unreadable file changes nothing.
    if (line.rfind("freecam=", 0) == 0) developer_input().free_camera = line == "freecam=1";
  }
}



void reset_keyboard() {
  keyboard_input() = KeyboardInput{};
  latches() = KeyboardLatches{};
}

bool keyboard_focus() { return latches().focus; }

bool refresh_keyboard_focus() { return refresh_focus(); }

bool key_down(int key) {
  if (!valid_key(key)) return false;
  return (latches().focus && key_table().down(key)) || script_key_down(key, host_input::script_ms());
}

// The refresh stands first in the condition, so even key 0, which gives false, updates the focus;
// poll_menu_buttons relies on that.
bool host_key_down(int key) { return refresh_focus() && valid_key(key) && key_table().down(key); }

bool key_pressed(int key) {
  if (!valid_key(key)) return false;
  // Asking consumes the edge: the first call on a held key returns true, and later ones return
  // false until a call finds the key up.
  bool& was_down = latches().was_down[static_cast<std::size_t>(key)];
  if (!latches().focus || !key_table().down(key)) {
    was_down = false;
    return false;
  }
  const KeyboardInput& k = keyboard_input();
  if (key == vk::kReturn && (k.enter_after_alt || key_table().down(vk::kMenu))) {
    // Marked as down so that letting go of Alt while Enter is still held does not yield a press.
    was_down = true;
    return false;
  }
  const bool pressed = !was_down;
  was_down = true;
  return pressed;
}

bool function_key_pressed(int n) {
  if (!ask(host_input_hooks().window_open) || n < 1 || n > 12) return false;
  refresh_focus();
  return key_pressed(vk::kF1 + n - 1);
}

void poll_keyboard() {
  KeyboardInput& k = keyboard_input();
  const u32 before = k.key_buttons;
  k.key_buttons = 0;
  k.key_stick_x = k.key_stick_y = 128;
  refresh_focus();
  static constexpr struct {
    int key;
    u32 button;
  } kFixed[] = {{vk::kBack, kPspSelect}, {'W', kPspUp}, {'D', kPspRight}, {'S', kPspDown}, {'A', kPspLeft}};
  for (const auto& f : kFixed) {
    if (key_down_through_enter_rule(f.key)) k.key_buttons |= f.button;
  }
  for (std::size_t i = 0; i < kBoundButtons; ++i) {
    if (key_down_through_enter_rule(bound_key(i))) k.key_buttons |= bound_psp_button(i);
  }
  enter_meaning(k);
  escape_meaning(k);
  if (!developer_input().free_camera) {
    // Opposite arrows do not cancel: Left with Right gives 255, and so does Up with Down.
    if (key_down(vk::kLeft)) k.key_stick_x = 0;
    if (key_down(vk::kRight)) k.key_stick_x = 255;
    if (key_down(vk::kUp)) k.key_stick_y = 0;
    if (key_down(vk::kDown)) k.key_stick_y = 255;
  }
  // Counts frames with a new bit, so two buttons going down together add 1.
  if (k.key_buttons & ~before) k.key_press_count += 1;
}

void copy_keyboard_only() {
  KeyboardInput& k = keyboard_input();
  k.prev_key_buttons = k.key_buttons;
  k.prev_stick_x = k.key_stick_x;
  k.prev_stick_y = k.key_stick_y;
}

void narrow_held_mask() {
  KeyboardInput& k = keyboard_input();
  // A masked button stays hidden until it is released; its mask bit then drops out and the next
  // press gets through.
  k.held_mask &= k.key_buttons;
}

bool fullscreen_hotkeys() {
  KeyboardInput& k = keyboard_input();
  bool act = false;
  const bool f11 = key_down(vk::kF1 + 10);
  if (f11 && !k.fullscreen_key_down) act = true;
  k.fullscreen_key_down = f11;
  const bool alt_enter = key_down(vk::kMenu) && key_down(vk::kReturn);
  // Acts on the first frame of the chord only. enter_after_alt outlasts alt_enter_down when Alt is
  // released before Enter.
  if (alt_enter && !k.alt_enter_down) {
    k.alt_enter_down = true;
    k.enter_after_alt = true;
    act = true;
  }
  if (!alt_enter) k.alt_enter_down = false;
  if (act && host_input_hooks().toggle_fullscreen) host_input_hooks().toggle_fullscreen();
  return act;
}

u32 host_buttons() {
  const KeyboardInput& k = keyboard_input();
  u32 buttons = k.key_buttons & ~k.held_mask;
  if (ask(host_input_hooks().replay_decided_waiting)) buttons &= ~kPspSelect;
  return apply_menu_convention(buttons, 0);
}

}  // namespace talvok
