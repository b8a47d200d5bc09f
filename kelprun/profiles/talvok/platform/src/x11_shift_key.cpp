/*
 * Asks the X server, over a short-lived connection of its own, whether either Shift key is down;
 * without a display the answer is no.
 */
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <initializer_list>

#include "talvok/platform/shift_key.h"

namespace talvok::platform {

bool shift_key_held() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  bool held = false;
  for (const KeySym symbol : {XK_Shift_L, XK_Shift_R}) {
    const KeyCode code = XKeysymToKeycode(display, symbol);
    // The keymap has one bit per keycode: code 50 is bit 2 of byte 6. Code 0 means the symbol is
    // on no key.
    if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) held = true;
  }
  XCloseDisplay(display);
  return held;
}

}  // namespace talvok::platform
