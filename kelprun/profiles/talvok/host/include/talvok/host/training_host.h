#pragma once
#include <filesystem>

namespace kelprun {
class Runtime;
}

namespace talvok {

struct SettingsState;

// The training tools' frame steps and feature hooks over the program's settings, the music's
// final-round question, the battle recorder with its files under the program's folder, then the
// smart AI.
void install_training_host(kelprun::Runtime& runtime, const SettingsState& settings,
                           const std::filesystem::path& program_folder);

}  // namespace talvok
