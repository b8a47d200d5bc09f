/*
 * Translates between SDL scancodes and the key codes in vk, and feeds SDL events into a KeyTable.
 * One table, indexed by scancode and built on first use, serves both directions: vk_from_scancode
 * indexes it, and scancode_from_vk searches it. In both, 0 means that there is no such key, which
 * fits SDL, whose scancode 0 is SDL_SCANCODE_UNKNOWN.
 */
#include "talvok/platform/sdl_keys.h"

#include <SDL2/SDL.h>

#include <array>

#include "talvok/input/key_codes.h"
#include "talvok/input/key_table.h"

namespace talvok {

namespace {

struct ScancodeKey {
  SDL_Scancode scancode;
  int key;
};

// Keys that are not a letter, a digit or a function key.
constexpr ScancodeKey kKeys[] = {
    {SDL_SCANCODE_BACKSPACE, vk::kBack},    {SDL_SCANCODE_TAB, vk::kTab},
    {SDL_SCANCODE_RETURN, vk::kReturn},     {SDL_SCANCODE_KP_ENTER, vk::kReturn},
    {SDL_SCANCODE_PAUSE, vk::kPause},       {SDL_SCANCODE_CAPSLOCK, vk::kCapital},
    {SDL_SCANCODE_ESCAPE, vk::kEscape},     {SDL_SCANCODE_SPACE, vk::kSpace},
    {SDL_SCANCODE_PAGEUP, vk::kPrior},      {SDL_SCANCODE_PAGEDOWN, vk::kNext},
    {SDL_SCANCODE_END, vk::kEnd},           {SDL_SCANCODE_HOME, vk::kHome},
    {SDL_SCANCODE_LEFT, vk::kLeft},         {SDL_SCANCODE_UP, vk::kUp},
    {SDL_SCANCODE_RIGHT, vk::kRight},       {SDL_SCANCODE_DOWN, vk::kDown},
    {SDL_SCANCODE_PRINTSCREEN, vk::kSnapshot}, {SDL_SCANCODE_INSERT, vk::kInsert},
    {SDL_SCANCODE_DELETE, vk::kDelete},     {SDL_SCANCODE_LGUI, vk::kLWin},
    {SDL_SCANCODE_RGUI, vk::kRWin},         {SDL_SCANCODE_APPLICATION, vk::kApps},
    {SDL_SCANCODE_KP_0, vk::kNumpad0},      {SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply},
    {SDL_SCANCODE_KP_PLUS, vk::kAdd},       {SDL_SCANCODE_KP_MINUS, vk::kSubtract},
    {SDL_SCANCODE_KP_PERIOD, vk::kDecimal}, {SDL_SCANCODE_KP_DIVIDE, vk::kDivide},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::kNumLock}, {SDL_SCANCODE_SCROLLLOCK, vk::kScroll},
    {SDL_SCANCODE_LSHIFT, vk::kLShift},     {SDL_SCANCODE_RSHIFT, vk::kRShift},
    {SDL_SCANCODE_LCTRL, vk::kLControl},    {SDL_SCANCODE_RCTRL, vk::kRControl},
    {SDL_SCANCODE_LALT, vk::kLMenu},        {SDL_SCANCODE_RALT, vk::kRMenu},
    {SDL_SCANCODE_SEMICOLON, vk::kOem1},    {SDL_SCANCODE_EQUALS, vk::kOemPlus},
    {SDL_SCANCODE_COMMA, vk::kOemComma},    {SDL_SCANCODE_MINUS, vk::kOemMinus},
    {SDL_SCANCODE_PERIOD, vk::kOemPeriod},  {SDL_SCANCODE_SLASH, vk::kOem2},
    {SDL_SCANCODE_GRAVE, vk::kOem3},        {SDL_SCANCODE_LEFTBRACKET, vk::kOem4},
    {SDL_SCANCODE_BACKSLASH, vk::kOem5},    {SDL_SCANCODE_RIGHTBRACKET, vk::kOem6},
    {SDL_SCANCODE_APOSTROPHE, vk::kOem7},   {SDL_SCANCODE_NONUSBACKSLASH, vk::kOem102},
};

// The whole map, scancode to key code, built from the ranges and the list above.
const std::array<int, SDL_NUM_SCANCODES>& scancode_keys() {
  static const std::array<int, SDL_NUM_SCANCODES> table = [] {
    // Entries that nothing below fills stay 0, the mark for a scancode without a key code.
    std::array<int, SDL_NUM_SCANCODES> t{};
    for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = 'A' + i;
    // SDL orders the digit row 1 to 9 and then 0, so 0 cannot be part of the run and is set by
    // itself. The number pad is laid out the same way, with its 0 in kKeys.
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = '1' + i;
    t[SDL_SCANCODE_0] = '0';
    for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = vk::kF1 + i;
    // F13 to F24 do not follow F12 in SDL's numbering and need their own run; the key codes do go
    // on, so F24 gets vk::kF1 + 23.
    for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F13 + i] = vk::kF1 + 12 + i;
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = vk::kNumpad0 + 1 + i;
    for (const ScancodeKey& k : kKeys) t[k.scancode] = k.key;
    return t;
  }();
  return table;
}

}  // namespace

int vk_from_scancode(int scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return scancode_keys()[static_cast<std::size_t>(scancode)];
}

// Where two scancodes share a key code the lower one wins: vk::kReturn gives SDL_SCANCODE_RETURN
// (40), not SDL_SCANCODE_KP_ENTER (88).
int scancode_from_vk(int key) {
  // Without this, 0 would match the first unfilled entry of the table.
  if (key <= 0) return 0;
  const auto& table = scancode_keys();
  for (std::size_t s = 0; s < table.size(); ++s) {
    if (table[s] == key) return static_cast<int>(s);
  }
  return 0;
}

// The name comes from SDL for the key's scancode; a key code without a scancode gives an empty
// string.
std::string system_key_name(int key) {
  const int scancode = scancode_from_vk(key);
  if (scancode == 0) return {};
  return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

// Returns whether the event was of a kind handled here, not whether a key changed: a key event
// with an unmapped scancode leaves the table alone and still returns true.
bool feed_input_event(const SDL_Event& event, KeyTable& keys) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    if (const int key = vk_from_scancode(event.key.keysym.scancode)) keys.set(key, event.type == SDL_KEYDOWN);
    return true;
  }
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    // Releases everything at once, so that no key stays held from before the focus went, even if
    // its key-up never arrives.
    keys.release_all();
    return true;
  }
  return false;
}

}  // namespace talvok
