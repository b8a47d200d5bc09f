#pragma once
#include <string>

union SDL_Event;

// Keyboard events of the SDL window in the host's key codes (the Windows virtual-key
// numbering of the settings files).
namespace talvok {

class KeyTable;

// The key code of an SDL scancode, 0 for a key that has none.
int vk_from_scancode(int scancode);
// The SDL scancode of a key code, 0 when none maps to it.
int scancode_from_vk(int key);
// SDL's name of the key, empty when it has none.
std::string system_key_name(int key);

// Feeds one window event into the key table: key presses and releases, and focus loss,
// which lets every key go. Returns whether the event was one of those.
bool feed_input_event(const SDL_Event& event, KeyTable& keys);

}  // namespace talvok
