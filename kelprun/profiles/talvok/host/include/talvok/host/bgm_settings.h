#pragma once
#include <filesystem>

namespace talvok {

// Hands the settings file's bgm_* values to the music jukebox and lets it own them from now
// on (applying a record gives them to it, a record of the live values reads them back).
void hand_bgm_settings(const std::filesystem::path& settings);

}  // namespace talvok
