#pragma once
#include <filesystem>

namespace kelprun {
class Runtime;
}

namespace talvok {

struct SettingsState;

// The smart AI over the program's settings (the CPU difficulty and ghost sparring follow them),
// its frame step, the window title's ghost figures and the replay core's calls of it.
void install_smart_ai(kelprun::Runtime& runtime, const SettingsState& settings,
                      const std::filesystem::path& program_folder);

}  // namespace talvok
