#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/hook_registry.h"

namespace talvok {

// What the texture mods ask of the services above them; empty ones give the default named.
struct TextureModsInputs {
  // While an online versus match runs no texture is dumped; empty: none runs.
  std::function<bool()> online_versus_active;
  // The lobby's faces as (code, name) pairs in their order; empty: none.
  std::function<std::vector<std::pair<std::string, std::string>>()> lobby_faces;
  // A fighter's roster name by code; empty: none (the code stands for itself).
  std::function<std::string(const std::string& code)> fighter_display_name;
  // Shows a message to the user for some seconds; empty: the message is only logged.
  std::function<void(const std::string& message, double seconds)> show_timed_message;
};

inline TextureModsInputs& texture_mods_inputs() { return kelprun::HookRegistry<TextureModsInputs>::calls(); }

}  // namespace talvok
