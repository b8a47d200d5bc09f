/*
 * Builds the settings the program starts with. Environment variables go in first and the settings
 * file is read over them, so a value the file sets wins over the same one from the environment.
 * Both steps write into one SettingsState, and print_start_settings puts the warnings collected
 * there ahead of its summary, so it belongs after load_start_settings.
 */
#include "talvok/settings/settings_start.h"

#include <iostream>
#include <string_view>

#include "kelprun/env.h"
#include "talvok/settings/settings_file.h"
#include "talvok/settings/settings_rules.h"

namespace talvok {
namespace {

constexpr std::string_view kEnvironment = "the environment";

void read_display_environment(SettingsState& state) {
  using kelprun::env_text;
  if (const auto value = env_text("TALVOK_RENDER_SCALE"); !value.empty()) {
    const auto scale = kelprun::parse_c_unsigned(value);
    if (scale && render_scale_in_range(*scale)) {
      state.live.render_scale = static_cast<int>(*scale);
      state.source = kEnvironment;
    } else {
      state.start_warnings += "[gpu] TALVOK_RENDER_SCALE must be 1 to 8 (above 3 with the Vulkan renderer); using 1\n";
    }
  }
  if (const auto value = env_text("TALVOK_TEXTURE_FILTER"); !value.empty()) {
    // -1 lies outside the filter values 0 to 2, so it can only mean an unknown name.
    const int filter = texture_filter_from_name(value, -1);
    if (filter >= 0) {
      state.live.texture_filter = filter;
      state.source = kEnvironment;
    } else {
      state.start_warnings += "[gpu] TALVOK_TEXTURE_FILTER must be nearest, bilinear or game; using nearest\n";
    }
  }
  if (env_text("TALVOK_FULLSCREEN").starts_with('1')) {
    state.live.fullscreen = true;
    state.source = kEnvironment;
  }
  if (const auto value = env_text("TALVOK_RENDERER"); !value.empty()) {
    // The match is exact: "Vulkan" or "1" selects 0, with no warning.
    state.live.renderer = value == "vulkan" ? 1 : 0;
    state.source = kEnvironment;
  }
}

}  // namespace

void load_start_settings(SettingsState& state) {
  read_display_environment(state);
  if (!state.path.empty() && read_settings(state)) state.source = state.path.string();
}

void print_start_settings(const SettingsState& state) {
  std::cout << state.start_warnings << "[gpu] settings from " << state.source << ": render scale " << state.live.render_scale
            << ", texture filter " << texture_filter_name(state.live.texture_filter) << std::endl;
}

}  // namespace talvok
