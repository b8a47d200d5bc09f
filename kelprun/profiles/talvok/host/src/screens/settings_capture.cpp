/*
 * Turns one captured key or controller button into a new binding for the row that waited for it.
 * finish_capture ends the capture, then sends the input to the action or the macro functions,
 * which edit the settings inside the screen state and leave a status line. A stored 0 mostly
 * stands for the default, so conflicts are looked for among the effective values that action_key,
 * action_pad and macro_pad give. Nothing is applied or saved here; the caller sees the changed
 * settings and does that.
 */
#include "talvok/host/settings_capture.h"

#include "talvok/input/button_prompts.h"
#include "talvok/input/key_bindings.h"
#include "talvok/input/key_codes.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;

constexpr std::size_t kActions = 8;

int action_key(const Settings& s, std::size_t a) {
  return s.bind_keys[a] != 0 ? static_cast<int>(s.bind_keys[a]) : default_bound_key(a);
}
u32 action_pad(const Settings& s, std::size_t a) { return s.bind_pad[a] != 0 ? s.bind_pad[a] : default_bound_pad(a); }
// A macro's controller input, -1 for none.
i32 macro_pad(const Settings& s, std::size_t m) {
  const i32 own = s.macro_pad[m] != 0 ? s.macro_pad[m] : default_macro_pad(m);
  return own < 1 ? -1 : own;
}
// None is stored as -1 only where the macro has a default input, because 0 would bring that
// default back; a macro without one gets 0.
void set_macro_pad(Settings& s, std::size_t m, i32 pad) {
  if (pad >= 1) {
    s.macro_pad[m] = pad;
  } else {
    s.macro_pad[m] = default_macro_pad(m) >= 1 ? -1 : 0;
  }
}

// Each half of the eight bindings that holds the defaults is stored as zeros.
template <typename Value, typename Default>
void zero_default_halves(std::array<Value, 8>& values, Default default_of) {
  // Entries 0 to 3 and 4 to 7 are judged apart. A half is zeroed whole or not at all: with three
  // defaults and one other value, the three keep what they hold.
  for (std::size_t half = 0; half < 8; half += 4) {
    bool defaults = true;
    for (std::size_t i = half; i < half + 4; ++i) {
      defaults = defaults && (values[i] == 0 || static_cast<i32>(values[i]) == static_cast<i32>(default_of(i)));
    }
    if (defaults) {
      for (std::size_t i = half; i < half + 4; ++i) values[i] = 0;
    }
  }
}

// Backspace is refused for a macro but allowed for an action.
bool key_kept(int key, bool macro) {
  const bool arrows = key >= vk::kLeft && key <= vk::kDown;
  const bool function_key = key >= vk::kF1 && key < vk::kF1 + 24;
  return arrows || key == 'W' || key == 'A' || key == 'S' || key == 'D' || key == vk::kReturn || function_key ||
         (macro && key == vk::kBack);
}

std::string kept_text(int key) {
  return key_name(key) + " is kept for moving, confirming or the F keys: choose another.";
}

void bind_action_key(SettingsScreenState& state, std::size_t a, int key) {
  Settings& s = state.settings;
  if (key_kept(key, false)) {
    state.status_line = kept_text(key);
    return;
  }
  // An action takes its key away from a macro without asking; for macro keys 0 means none, not a
  // default.
  for (std::size_t m = 0; m < kMacros; ++m) {
    if (s.macro_keys[m] == key) s.macro_keys[m] = 0;
  }
  // Read before the overwrite, since the action that held the key gets this one in exchange. With
  // action 0 on X and action 1 on Y, giving Y to action 0 leaves action 1 on X.
  const int present = action_key(s, a);
  for (std::size_t b = 0; b < kActions; ++b) {
    if (b != a && action_key(s, b) == key) s.bind_keys[b] = static_cast<u32>(present);
  }
  s.bind_keys[a] = static_cast<u32>(key);
  zero_default_halves(s.bind_keys, default_bound_key);
  state.status_line = std::string(kActionRows[a].name) + ": the " + key_name(key) + " key.";
}

void bind_action_pad(SettingsScreenState& state, std::size_t a, u32 pad) {
  Settings& s = state.settings;
  for (std::size_t m = 0; m < kMacros; ++m) {
    if (macro_pad(s, m) == static_cast<i32>(pad)) set_macro_pad(s, m, -1);
  }
  const u32 present = action_pad(s, a);
  for (std::size_t b = 0; b < kActions; ++b) {
    if (b != a && action_pad(s, b) == pad) s.bind_pad[b] = present;
  }
  s.bind_pad[a] = pad;
  zero_default_halves(s.bind_pad, default_bound_pad);
  state.status_line = std::string(kActionRows[a].name) + ": the controller's " + pad_button_name(pad) + ".";
}

// The action whose key or controller button it is, or -1.
int action_holding(const Settings& s, int key, u32 pad) {
  // A zero key or pad is left out of the test, so a caller can ask about one kind alone.
  for (std::size_t b = 0; b < kActions; ++b) {
    if ((key != 0 && action_key(s, b) == key) || (pad != 0 && action_pad(s, b) == pad)) return static_cast<int>(b);
  }
  return -1;
}

void bind_macro_key(SettingsScreenState& state, std::size_t m, int key) {
  Settings& s = state.settings;
  if (key_kept(key, true)) {
    state.status_line = kept_text(key);
    return;
  }
  if (const int holder = action_holding(s, key, 0); holder >= 0) {
    state.status_line = key_name(key) + " is " + kActionRows[holder].name + ": choose another.";
    return;
  }
  // A negative stored key is passed on as 0, so the macro that loses its key gets this one's old
  // key or none.
  const i32 present = std::max(s.macro_keys[m], 0);
  for (std::size_t o = 0; o < kMacros; ++o) {
    if (o != m && s.macro_keys[o] == key) s.macro_keys[o] = present;
  }
  s.macro_keys[m] = key;
  state.status_line = std::string(kMacroRows[m].name) + ": the " + key_name(key) + " key.";
}

void bind_macro_pad(SettingsScreenState& state, std::size_t m, u32 pad) {
  Settings& s = state.settings;
  if (const int holder = action_holding(s, 0, pad); holder >= 0) {
    state.status_line = pad_button_name(pad) + " is " + kActionRows[holder].name + ": choose another.";
    return;
  }
  const i32 present = macro_pad(s, m);
  for (std::size_t o = 0; o < kMacros; ++o) {
    if (o != m && macro_pad(s, o) == static_cast<i32>(pad)) set_macro_pad(s, o, present);
  }
  s.macro_pad[m] = static_cast<i32>(pad);
  // The macros' inputs go back to zeros together or not at all, not in halves as the actions do.
  bool defaults = true;
  for (std::size_t o = 0; o < kMacros; ++o) defaults = defaults && macro_pad(s, o) == default_macro_pad(o);
  if (defaults) s.macro_pad = {};
  state.status_line = std::string(kMacroRows[m].name) + ": the controller's " + pad_button_name(pad) + ".";
}

}  // namespace

void clear_macro(Settings& settings, std::size_t m) {
  settings.macro_keys[m] = 0;
  set_macro_pad(settings, m, -1);
}

void finish_capture(SettingsScreenState& state, const CaptureInput& input) {
  const int row = state.capture_row;
  // Cleared before any return, so a cancelled or refused input ends the capture too.
  state.capture_row = -1;
  state.status_line.clear();
  if (input.cancel || row < 1 || row > 12) return;
  if (row <= 8) {
    const std::size_t a = static_cast<std::size_t>(row - 1);
    if (input.pad != 0) {
      bind_action_pad(state, a, input.pad);
    } else if (input.key != 0) {
      bind_action_key(state, a, input.key);
    }
    return;
  }
  // Rows 9 to 12 are macros 0 to 3, so row 10 gives 1. A controller button wins over a key when
  // both are set.
  const std::size_t m = static_cast<std::size_t>(row - 9);
  if (input.pad != 0) {
    bind_macro_pad(state, m, input.pad);
  } else if (input.key != 0) {
    bind_macro_key(state, m, input.key);
  }
}

}  // namespace talvok
