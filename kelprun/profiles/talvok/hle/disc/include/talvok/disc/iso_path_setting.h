#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace talvok {

// The image a remembered "iso_path=" value names; a relative value is taken from the base
// folder. Empty for an empty value.
std::filesystem::path iso_path_from_setting(std::string_view value, const std::filesystem::path& base_folder);

// Rewrites the settings file with every other line kept in order and the image's
// "iso_path=" line last. The file is replaced whole (never left half written); false when the
// settings path is empty, an existing file cannot be read, or the write failed.
bool save_iso_path(const std::filesystem::path& settings_file, const std::filesystem::path& image,
                   const std::filesystem::path& base_folder);

// The form stored in the settings file: relative ("/"-separated) inside the base folder or
// directly in its parent, else the absolute path.
std::string relative_path_for_settings(const std::filesystem::path& path,
                                       const std::filesystem::path& base_folder);

}  // namespace talvok
