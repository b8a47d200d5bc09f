#pragma once
#include <filesystem>

namespace talvok {
struct SettingsState;

// The video export's launch paths (absolute; no disc image: empty) and what it reads of the
// settings, the renderer and the 60 Hz mode when it starts a child.
void install_video_export(const SettingsState& settings, const std::filesystem::path& executable,
                          const std::filesystem::path& disc_image);

}  // namespace talvok
