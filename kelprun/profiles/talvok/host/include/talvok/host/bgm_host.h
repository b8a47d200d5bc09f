#pragma once
#include "talvok/settings/settings_state.h"

namespace talvok {

// Hands the loaded settings' bgm_* values to the music jukebox and lets it own them from now
// on (applying a record gives them to it, a record of the live values reads them back); the
// online-screen music and the preview play on the default sound device.
void connect_bgm_to_host(const SettingsState& settings);

}  // namespace talvok
