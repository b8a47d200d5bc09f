#pragma once
#include <filesystem>

namespace kelprun {
class Runtime;
}

namespace talvok {

struct SettingsState;

// The training tools' frame steps and feature hooks over the program's settings, the music's
// final-round question, and the battle recorder with its files under the program's folder.
void install_training_host(kelprun::Runtime& runtime, const SettingsState& settings,
                           const std::filesystem::path& program_folder);

}  // namespace talvok
