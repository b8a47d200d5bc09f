#pragma once
#include "talvok/host/settings_state.h"

namespace talvok {

// The display settings at start: TALVOK_RENDER_SCALE, TALVOK_TEXTURE_FILTER, TALVOK_FULLSCREEN
// and TALVOK_RENDERER first, then the settings file, whose keys win. Prints where the values
// came from ("defaults", "the environment" or the file's path) with the scale and filter.
void load_start_settings(SettingsState& state);

}  // namespace talvok
