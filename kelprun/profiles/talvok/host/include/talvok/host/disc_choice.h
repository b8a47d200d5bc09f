#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "talvok/settings/settings_state.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The disc image of this start and how it was found.
struct DiscChoice {
  std::filesystem::path image;
  bool given = false;  // from --iso, a positional argument or TALVOK_ISO
  bool found = false;  // found by the folder search and not yet saved to the settings file
};

// The first of: the --iso (or lone image) argument, the second positional argument, TALVOK_ISO.
// With none of them (and outside the determinism check): the loaded settings' iso_path= when it
// is a usable disc, else the folder search. Reports a useless iso_path= and a found image.
DiscChoice find_start_disc_image(const std::string& iso_option, const std::vector<std::string>& args,
                             const SettingsState& settings, const std::filesystem::path& program_folder,
                             bool determinism_mode, std::ostream& log);

// Saves an image that the folder search found as the settings file's iso_path=, once, and
// keeps the saved text in the record so later rewrites of the file keep it.
void remember_found_image(DiscChoice& choice, SettingsState& settings, const std::filesystem::path& program_folder,
                          std::ostream& log);

// The setup screen's choice of an image: makes it the image of the start, checks it and, when
// it is the game's disc, saves it (in the file and the record). Returns the line the screen shows.
std::string remember_iso_path(DiscChoice& choice, kelprun::Runtime& runtime, const std::filesystem::path& image,
                              SettingsState& settings, const std::filesystem::path& program_folder);

}  // namespace talvok
