/*
 * Stores the chosen image path as an "iso_path=" line in a settings file and turns such a value
 * back into a path. Paths close to the base folder are written relative to it, so they still hold
 * when both are moved together. Saving keeps the other lines of the file.
 */
#include "talvok/disc/iso_path_setting.h"

#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "kelprun/atomic_file.h"

namespace talvok {
namespace {

constexpr std::string_view kIsoPathKey = "iso_path=";

bool starts_with_key(const std::string& line) { return line.starts_with(kIsoPathKey); }

// The path need not exist. If links cannot be resolved, it falls back to tidying the text of the
// path.
std::filesystem::path weakly_canonical_or_normal(const std::filesystem::path& path) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  auto canonical = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : canonical;
}

}  // namespace

std::filesystem::path iso_path_from_setting(std::string_view value, const std::filesystem::path& base_folder) {
  // Joining an empty value would give the base folder itself.
  if (value.empty()) return {};
  const std::filesystem::path stored(value);
  if (stored.is_absolute()) return stored;
  return (base_folder / stored).lexically_normal();
}

std::string relative_path_for_settings(const std::filesystem::path& path,
                                       const std::filesystem::path& base_folder) {
  const auto full = weakly_canonical_or_normal(path);
  const auto base = weakly_canonical_or_normal(base_folder);
  const auto relative = full.lexically_relative(base);
  const auto elements = std::distance(relative.begin(), relative.end());
  const bool up = elements > 0 && *relative.begin() == "..";
  // Relative form is used inside the base folder or for a direct neighbour of it. With base /a/b,
  // /a/b/game/x.iso gives game/x.iso and /a/x.iso gives ../x.iso, but /a/c/x.iso would need three
  // elements and stays absolute. Paths with no relation give zero elements and stay absolute too.
  if ((elements >= 1 && !up) || (elements == 2 && up)) return relative.generic_string();
  return full.string();
}

bool save_iso_path(const std::filesystem::path& settings_file, const std::filesystem::path& image,
                   const std::filesystem::path& base_folder) {
  if (settings_file.empty()) return false;
  std::string text;
  std::error_code error;
  if (std::filesystem::exists(settings_file, error)) {
    std::ifstream in(settings_file, std::ios::binary);
    if (!in) return false;  // never replace a file whose lines could not be kept
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Old settings of the key are dropped, duplicates included, so the line added below is the
      // one left.
      if (starts_with_key(line)) continue;
      text += line;
      text += '\n';
    }
    if (in.bad()) return false;
  }
  text += kIsoPathKey;
  text += relative_path_for_settings(image, base_folder);
  text += '\n';
  return kelprun::write_file_atomically(settings_file, text);
}

}  // namespace talvok
