/*
 * Chooses the disc image for a start and records it in the settings. find_start_disc_image tries a
 * given path, then the remembered one, then a search, and writes nothing itself.
 * remember_found_image saves the result of that search afterwards, while remember_iso_path takes
 * an image chosen separately, checks it and saves it.
 */
#include "talvok/host/disc_choice.h"

#include <cstdlib>
#include <ostream>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "talvok/disc/disc_check.h"
#include "talvok/disc/disc_search.h"
#include "talvok/disc/iso_path_setting.h"

namespace talvok {
namespace {

bool usable(const DiscCheck& check) {
  return check.state == DiscCheck::kPreferred || check.state == DiscCheck::kOtherVersion;
}

// Saves the image as the settings file's iso_path= and, when that worked, in the record too.
bool save_image(SettingsState& settings, const std::filesystem::path& image, const std::filesystem::path& program_folder) {
  // The record changes after the file does, so a failed write leaves the old value in memory.
  if (!save_iso_path(settings.path, image, program_folder)) return false;
  settings.iso_path = relative_path_for_settings(image, program_folder);
  return true;
}

std::filesystem::path given_image(const std::string& iso_option, const std::vector<std::string>& args) {
  if (!iso_option.empty()) return iso_option;
  // args[0] is the program name, so three entries mean an EBOOT and an image. The --iso option
  // comes before it and TALVOK_ISO last.
  if (args.size() == 3) return args[2];
  return std::filesystem::path(kelprun::env_text("TALVOK_ISO"));
}

}  // namespace

DiscChoice find_start_disc_image(const std::string& iso_option, const std::vector<std::string>& args,
                             const SettingsState& settings, const std::filesystem::path& program_folder,
                             bool determinism_mode, std::ostream& log) {
  DiscChoice choice;
  choice.image = given_image(iso_option, args);
  choice.given = !choice.image.empty();
  // A given image is returned without a check, so a bad one is not silently swapped for another.
  // Determinism mode stops here too, so its run does not depend on saved settings or on what lies
  // in the folder.
  if (choice.given || determinism_mode) return choice;

  const std::filesystem::path remembered = iso_path_from_setting(settings.iso_path, program_folder);
  const DiscCheck check = check_disc_image(remembered);
  if (usable(check)) {
    choice.image = remembered;
    return choice;
  }
  // An empty setting also fails the check, but it just means nothing was remembered, so it is not
  // logged.
  if (!remembered.empty()) {
    log << "[setup] iso_path= in " << settings.path.string() << " is not a usable image: " << check.message << "\n";
  }
  const std::filesystem::path found = find_disc_image(program_folder);
  if (!found.empty()) {
    choice.image = found;
    choice.found = true;
    log << "[setup] found the disc image " << found.filename().string() << "\n";
  }
  return choice;
}

void remember_found_image(DiscChoice& choice, SettingsState& settings, const std::filesystem::path& program_folder,
                          std::ostream& log) {
  // Images that were given or already remembered have found unset and are not written.
  if (!choice.found) return;
  if (save_image(settings, choice.image, program_folder)) {
    log << "[setup] remembered iso_path=" << settings.iso_path << " in " << settings.path.string() << "\n";
  } else {
    log << "[setup] could not write iso_path= to " << settings.path.string() << "\n";
  }
}

std::string remember_iso_path(DiscChoice& choice, kelprun::Runtime& runtime, const std::filesystem::path& image,
                              SettingsState& settings, const std::filesystem::path& program_folder) {
  choice.image = image;
  runtime.set_disc_image_path(image);
  const DiscCheck check = check_disc_image(image);
  if (!usable(check)) return "That file cannot be used: " + check.message + ".";
  // With found cleared, a later remember_found_image does not save this choice again.
  choice.found = false;
  const std::string disc = check.disc_id + " v" + check.app_version;
  // A failed save changes just the message: the image stays set for this run.
  if (save_image(settings, image, program_folder)) return "Disc checked: " + disc + ". Saved as iso_path=" + settings.iso_path;
  return "Disc checked (" + disc + "); the settings file could not be written.";
}

}  // namespace talvok
