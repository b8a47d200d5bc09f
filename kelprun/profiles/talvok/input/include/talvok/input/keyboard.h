#pragma once
#include <filesystem>

#include "kelprun/types.h"

// The keyboard as PSP buttons and stick, rebuilt once a frame, with its latches: Enter and
// Alt+Enter, Escape, and the buttons held over from a host screen.
namespace talvok {

// The input fields of the host's state; the host window keeps them here.
struct KeyboardInput {
  kelprun::u32 key_buttons = 0;  // keyboard, then the host controller added
  kelprun::u8 key_stick_x = 128;
  kelprun::u8 key_stick_y = 128;
  // The keyboard alone, copied right after its poll (local multiplayer's keyboard device).
  kelprun::u32 prev_key_buttons = 0;
  kelprun::u8 prev_stick_x = 128;
  kelprun::u8 prev_stick_y = 128;
  bool keyboard_enabled = true;  // TALVOK_KEYBOARD starting with '0' turns it off
  kelprun::u32 held_mask = 0;    // suppressed after a host screen until released
  bool enter_after_alt = false;
  bool alt_enter_down = false;
  bool fullscreen_key_down = false;
  kelprun::u32 enter_button = 0;
  kelprun::u32 escape_button = 0;
  bool escape_latched = false;
  bool close_prompt_requested = false;
  kelprun::u64 key_press_count = 0;
};

// Developer switches: TALVOK_DEV, the free camera of the developer settings, and whether the
// follow camera turns the directions (TALVOK_FOLLOW_CONTROLS starting with '0': it does not).
struct DeveloperInput {
  bool developer_mode = false;
  bool free_camera = false;
  bool follow_controls = true;
  kelprun::u64 free_camera_switches = 0;
  kelprun::u64 free_camera_moved_frames = 0;  // frames on which the free camera's keys moved it
};

KeyboardInput& keyboard_input();
DeveloperInput& developer_input();
// "freecam=1" turns the free camera on, any other freecam line off.
void read_dev_settings(const std::filesystem::path& path);
// A fresh record, focus off and every key's edge state cleared.
void reset_keyboard();

bool keyboard_focus();
// The focus asked again: the keyboard is on and the window is open and in front.
bool refresh_keyboard_focus();
void poll_keyboard();
// The keyboard alone, for local multiplayer: taken right after poll_keyboard.
void copy_keyboard_only();
// Narrows the post-screen held mask to the buttons still down.
void narrow_held_mask();

// Down with focus, or held by the key script at the current virtual time.
bool key_down(int key);
// key_down, except that Enter counts only when it is not part of an Alt+Enter.
bool key_down_through_enter_rule(int key);
// Physically down with focus (no scripted keys).
bool host_key_down(int key);
// Down now and up at the previous call for that key; Enter not while Alt is held.
bool key_pressed(int key);
bool function_key_pressed(int n);
// F11 or Alt+Enter: the fullscreen switch; true when it acted.
bool fullscreen_hotkeys();

// What the game gets of the keyboard and host controller: the menu convention applied.
kelprun::u32 host_buttons();

}  // namespace talvok
