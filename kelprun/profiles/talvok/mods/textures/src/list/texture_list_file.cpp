/*
 * Fills one table of key to picture file from two sources, the names of the files in a folder and
 * the text of a list. Both assign to the table by key, so whichever runs later wins for a key they
 * share. Neither opens a picture; a broken one shows only when it is decoded.
 */
#include "list/texture_list_file.h"

#include <iostream>
#include <system_error>

#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"

namespace talvok {

namespace fs = std::filesystem;

// Subfolders are not entered, so pictures dumped to "dump" replace nothing until they are moved
// up.
void scan_texture_folder(const fs::path& folder, std::unordered_map<kelprun::u64, fs::path>& replacements) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  // A listing that fails part-way keeps what it found.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code entry_error;
    // Each entry has its own error code, so one that cannot be examined is skipped without ending
    // the loop.
    if (!it->is_regular_file(entry_error) || ascii_lower(it->path().extension().string()) != ".png") continue;
    if (const auto key = parse_key16(it->path().stem().string())) replacements[*key] = it->path();
  }
}

void read_texture_list_text(const fs::path& folder, std::string_view text,
                            std::unordered_map<kelprun::u64, fs::path>& replacements) {
  int n = 0;
  while (!text.empty()) {
    const std::string line = trim(take_line(text));
    // Skipped lines count too, so the number in a message is the one a text editor shows.
    ++n;
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    const std::size_t equals = line.find('=');
    const std::optional<kelprun::u64> key =
        equals == std::string::npos ? std::nullopt : parse_key16(trim(std::string_view(line).substr(0, equals)));
    if (!key) {
      std::cout << "[textures] textures.ini line " << n << " is not \"<16 hex digits> = file.png\"; left out\n";
      continue;
    }
    const std::string value = trim(std::string_view(line).substr(equals + 1));
    // A key without a file is passed over silently and leaves a picture found by the scan in
    // place.
    if (value.empty()) continue;
    const std::optional<fs::path> file = mod_file_path(folder, value, OutsideFolder::absolute_allowed);
    if (!file) {
      std::cout << "[textures] textures.ini line " << n
                << " names no file inside the folder (not UTF-8, or a \"..\" above it); left out\n";
      continue;
    }
    replacements[*key] = *file;
  }
}

}  // namespace talvok
