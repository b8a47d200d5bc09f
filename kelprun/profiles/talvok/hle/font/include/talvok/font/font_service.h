#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The host's button prompts, as the controls service answers them. An unset hook reads as
// the PlayStation style (1), no label and the Western convention.
struct FontHooks {
  std::function<int()> prompt_style;                              // 1 symbols, 2 pad names, 3 keys
  std::function<std::string(kelprun::u32 button)> button_prompt_label;  // "?" when unknown
  std::function<bool()> menu_buttons_western;
};
void set_font_hooks(FontHooks hooks);

// The font folder: TALVOK_FONT_DIR when set and not empty, else flash0/font in the program's
// folder. Kept across start_font_service.
std::filesystem::path font_dir_for(const std::filesystem::path& program_folder);
void set_font_dir(std::filesystem::path folder);
const std::filesystem::path& font_dir();

// Resets the font state (keeping the folder and the hooks), then installs the calls.
void start_font_service(kelprun::Runtime& runtime);
// Registers the ten sceLibFont handlers.
void install_font_calls(kelprun::Runtime& runtime);
// Reads the system fonts once per run (disc first, then the folder); the first
// sceFontNewLib calls it.
void load_system_fonts(kelprun::Runtime& runtime);

// The character the game's text shows for a button symbol under the host's prompts.
kelprun::u32 map_button_symbol(kelprun::u32 code);

// The "Font: " line of the shutdown report, and printing it.
std::string font_stats_text();
void font_stats();

}  // namespace talvok
