#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Once at start-up: the viewer's state from its environment, the director script, the
// command-line scene, the presets and the camera marks; logs one line when the mode is on.
void viewer_setup(kelprun::Runtime& runtime, const std::filesystem::path& program_folder);
// Fills ViewerDirectorHooks with the director's calls (the program does, before the set-up).
void install_director();

// A scripted key's name: ENTER, SPACE, SHIFT, F9, [ ] - =, or any single character's byte.
kelprun::u32 key_code_from_name(std::string_view name);

// The built-in default character code (project data).
const std::string& default_character_code();
// The six codes the viewer leaves out of its list (project data).
const std::vector<std::string>& left_out_codes();

}  // namespace talvok
