#pragma once
#include "kelprun/types.h"
#include "talvok/menu_pages/settings_pages.h"

// What the Controls page does with the key or button the user pressed while a row waited:
// the bindings changed (places exchanged with the action or macro that held it), or refused,
// and the status line saying which.
namespace talvok {

struct CaptureInput {
  bool cancel = false;
  int key = 0;           // a virtual key, 0 none
  kelprun::u32 pad = 0;  // one controller button (triggers 0x10000 and 0x20000), 0 none
};

// Ends the capture of `state.capture_row` with the input (nothing for a cancel).
void finish_capture(SettingsScreenState& state, const CaptureInput& input);

// Macro m set to none: no key, and its controller input none (-1 over a default, else 0).
void clear_macro(Settings& settings, std::size_t m);

}  // namespace talvok
