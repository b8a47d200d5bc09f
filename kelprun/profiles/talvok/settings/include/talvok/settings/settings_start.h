#pragma once
#include "talvok/settings/settings_state.h"

namespace talvok {

// The settings at start, read once by the program's start-up into its one record: the
// environment's TALVOK_RENDER_SCALE, TALVOK_TEXTURE_FILTER, TALVOK_FULLSCREEN and
// TALVOK_RENDERER first, then the file at state.path, whose keys win. Records in state.source
// where the display settings came from ("defaults", "the environment" or the file's path) and in
// state.start_warnings the environment's values it refused.
void load_start_settings(SettingsState& state);

// The refused values' lines, then "[gpu] settings from <source>: render scale N, texture filter
// NAME" (the renderer's start prints them).
void print_start_settings(const SettingsState& state);

}  // namespace talvok
