#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "kelprun/hook_registry.h"

namespace talvok {

// Keys of the settings file that services above the settings own. The texture mods fill them at
// start-up; empty ones take no key and write nothing.
struct SettingsFileHooks {
  // Offered every line first: true when it took the key.
  std::function<bool(std::string_view key, std::string_view value)> read_texture_settings;
  // Its lines, each ending with a line feed, written after the macro lines.
  std::function<std::string()> write_texture_settings;
};

inline SettingsFileHooks& settings_file_hooks() { return kelprun::HookRegistry<SettingsFileHooks>::calls(); }

}  // namespace talvok
