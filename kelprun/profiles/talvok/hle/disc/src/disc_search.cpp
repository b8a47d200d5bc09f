/*
 * Picks the disc image to use from the program folder and its "game" subfolder. Each .iso file is
 * checked and turned into a score, and the highest score wins; the result is an empty path when no
 * file scores above 0.
 */
#include "talvok/disc/disc_search.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "talvok/disc/disc_check.h"

namespace talvok {
namespace {

std::string ascii_lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Regular files with the extension .iso in any case, sorted by path; a missing folder has none.
std::vector<std::filesystem::path> iso_files_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  // A failed step ends the listing and keeps the files found so far.
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::error_code type_error;
    if (!it->is_regular_file(type_error)) continue;
    if (ascii_lower(it->path().extension().string()) == ".iso") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The state outweighs the name: a preferred disc scores 4 or 5, another version 2 or 3, and the
// rest 0.
int score(const DiscCheck& check) {
  if (check.state != DiscCheck::kPreferred && check.state != DiscCheck::kOtherVersion) return 0;
  const std::string name = ascii_lower(check.path.filename().string());
  const bool named_well = name.find("1.01") != std::string::npos || name.find("dlc") != std::string::npos;
  return (check.state == DiscCheck::kPreferred ? 4 : 2) + (named_well ? 1 : 0);
}

}  // namespace

std::filesystem::path find_disc_image(const std::filesystem::path& program_folder) {
  std::filesystem::path best;
  int best_score = 0;
  for (const auto& folder : {program_folder, program_folder / "game"}) {
    for (const auto& file : iso_files_in(folder)) {
      const int candidate = score(check_disc_image(file));
      // The strict comparison keeps the first of equal files, so the program folder goes before
      // "game" and the lower path before the higher.
      if (candidate > best_score) {
        best_score = candidate;
        best = file;
      }
    }
  }
  return best;
}

}  // namespace talvok
