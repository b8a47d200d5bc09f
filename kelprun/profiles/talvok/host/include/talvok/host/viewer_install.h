#pragma once
#include <filesystem>

namespace kelprun {
class Runtime;
}

namespace talvok {

struct SettingsState;

// The model viewer's links to the host's pieces that are there, its set-up and its frame step
// after the replay module's.
void install_viewer(kelprun::Runtime& runtime, const SettingsState& settings,
                    const std::filesystem::path& program_folder);

}  // namespace talvok
