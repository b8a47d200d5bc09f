#pragma once
#include <functional>
#include <string>

#include "kelprun/hook_registry.h"
#include "kelprun/types.h"

// What the keyboard and host controller ask of the host window and of the services around
// it. The window fills these in when it opens; an empty one stands for the piece being
// absent (no window: no focus, no keys, no screens).
namespace talvok {

struct HostInputHooks {
  std::function<bool()> window_open;
  std::function<bool()> window_foreground;  // the host window is the foreground window
  std::function<bool()> close_prompt_screen_showing;
  std::function<bool()> replay_decided_waiting;  // the replay player waits after a decided match
  std::function<bool()> follow_camera_on;
  // Flips the fullscreen setting, applies it and switches the window.
  std::function<void()> toggle_fullscreen;
  // The host's presented-frame count (the poll key of local pads with a window).
  std::function<kelprun::u64()> presented_frames;
  // The system's name of a key; empty when it has none.
  std::function<std::string(int key)> system_key_name;
  // A steady clock in milliseconds for the once-a-second rescans; empty: the real one.
  std::function<kelprun::u64()> steady_ms;
};

inline HostInputHooks& host_input_hooks() { return kelprun::HookRegistry<HostInputHooks>::calls(); }
inline void reset_host_input_hooks() { kelprun::HookRegistry<HostInputHooks>::reset(); }

namespace host_input {
inline bool ask(const std::function<bool()>& hook) { return hook && hook(); }
kelprun::u64 steady_ms();
// Virtual time in milliseconds: what the scripts run on.
kelprun::u64 script_ms();
}  // namespace host_input

}  // namespace talvok
