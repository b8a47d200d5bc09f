/*
 * Collects one iteration of lobby input from the keyboard, the pads and a scripted key into a
 * single LobbyInput. Raw fields such as arrow_up or pad_a are filled first, and combined ones such
 * as up or confirm are built from them, so the order of the assignments matters. A scripted value
 * can stand for a key or, through scripted_pad, for a pad button.
 */
#include "screens/lobby_input_reader.h"

#include "screens/screen_frame.h"
#include "talvok/host/host_state.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;

constexpr u32 kPadUp = 0x1, kPadDown = 0x2, kPadLeft = 0x4, kPadRight = 0x8, kPadStart = 0x10;
constexpr u32 kPadLb = 0x100, kPadRb = 0x200;
constexpr u32 kPadA = 0x1000, kPadB = 0x2000, kPadX = 0x4000, kPadY = 0x8000;
constexpr int kHighestDigit = 8;

// The key newly pressed, or the scripted key is its code (scripted keys are key codes).
bool hit(int key, i32 scripted) {
  // The key is read before the comparison, so its press is consumed even when the scripted key
  // already matches.
  const bool pressed = key_pressed(key);
  return pressed || scripted == key;
}

// A scripted letter arrives as upper case, a digit as itself, 32 as a blank; other codes type
// nothing.
void type_scripted(i32 scripted, std::string& typed) {
  if ((scripted >= 'A' && scripted <= 'Z') || (scripted >= '0' && scripted <= '9') || scripted == ' ') {
    typed.push_back(static_cast<char>(scripted));
  }
}

}  // namespace

std::vector<int> lobby_keys() {
  std::vector<int> keys = {'W',     'S',      'A',      'D',         'L',       'P',        'O',
                           vk::kOem4, vk::kUp, vk::kDown, vk::kLeft, vk::kRight, vk::kOem1, vk::kOem7,
                           vk::kReturn, vk::kEscape, vk::kBack};
  for (int n = 1; n <= kHighestDigit; ++n) keys.push_back('0' + n);
  keys.push_back('V');
  return keys;
}

LobbyInput read_lobby_input(i32 scripted, u32 pads, std::string typed) {
  // A button counts when its bit is set in the caller's pad mask or when the script names it.
  const auto pad = [&](u32 bit) { return (pads & bit) != 0 || scripted_pad(scripted, bit); };
  LobbyInput in;
  in.pad_up = pad(kPadUp);
  in.pad_down = pad(kPadDown);
  in.pad_left = pad(kPadLeft);
  in.pad_right = pad(kPadRight);
  in.pad_a = pad(kPadA);
  in.pad_b = pad(kPadB);
  in.pad_x = pad(kPadX);
  in.pad_y = pad(kPadY);
  in.pad_start = pad(kPadStart);
  in.arrow_up = hit(vk::kUp, scripted);
  in.arrow_down = hit(vk::kDown, scripted);
  in.arrow_left = hit(vk::kLeft, scripted);
  in.arrow_right = hit(vk::kRight, scripted);
  // hit() stands first in each of these expressions; placed after an ||, it could be skipped and
  // the key left unread.
  in.up = hit('W', scripted) || in.arrow_up || in.pad_up;
  in.down = hit('S', scripted) || in.arrow_down || in.pad_down;
  in.left = hit('A', scripted) || in.arrow_left || in.pad_left;
  in.right = hit('D', scripted) || in.arrow_right || in.pad_right;
  in.enter = hit(vk::kReturn, scripted);
  in.escape = hit(vk::kEscape, scripted);
  in.backspace = hit(vk::kBack, scripted);
  in.confirm = hit(vk::kOem1, scripted) || in.enter || in.pad_a;
  in.back = hit(vk::kOem7, scripted) || in.escape || in.pad_b;
  in.key_l = hit('L', scripted) || in.pad_x;
  in.key_p = hit('P', scripted) || in.pad_y;
  in.key_o = hit('O', scripted) || pad(kPadLb);
  in.key_bracket = hit(vk::kOem4, scripted) || pad(kPadRb);
  in.start = in.pad_start;
  for (int n = 1; n <= kHighestDigit; ++n) {
    const bool main = hit('0' + n, scripted);
    const bool numpad = hit(vk::kNumpad0 + n, scripted);
    // Only 1 to 8 are recognised, and the highest wins when several are pressed.
    if (main || numpad) in.digit = n;
  }
  // A scripted key can act and type at once: '3' sets digit to 3 and also appends "3" to the text.
  type_scripted(scripted, typed);
  in.typed = std::move(typed);
  // The clipboard is read only on a new press of V with Control down, so holding the keys does not
  // paste repeatedly.
  if (key_pressed('V') && key_down(vk::kControl)) in.pasted = clipboard_text();
  return in;
}

}  // namespace talvok
