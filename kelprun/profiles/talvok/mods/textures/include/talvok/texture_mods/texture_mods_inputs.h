#pragma once
#include <functional>

#include "kelprun/hook_registry.h"

namespace talvok {

// What the texture mods ask of the services above them; empty ones give the default named.
struct TextureModsInputs {
  // While an online versus match runs no texture is dumped; empty: none runs.
  std::function<bool()> online_versus_active;
};

inline TextureModsInputs& texture_mods_inputs() { return kelprun::HookRegistry<TextureModsInputs>::calls(); }

}  // namespace talvok
