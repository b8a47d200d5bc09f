/*
 * Judges a whole replay against this copy and returns the message of the first test that fails.
 * The rules generation and the rate are tested before the needed files and the art, so the
 * callbacks in the facts run only for a replay that has passed the plain comparisons.
 */
#include <system_error>

#include "talvok/replay_folder/replay_folder.h"

namespace talvok {
namespace {

// One file with the right name and the right byte size is enough, whichever slot's name led to it;
// the contents are not compared.
bool needs_met(const ReplayData& data, const NeededFile& need, const ReplayCompatibilityFacts& facts) {
  if (!facts.merge_files) return false;
  for (const std::string& name : data.fighter_names) {
    for (const std::filesystem::path& file : facts.merge_files(name)) {
      if (file.filename().string() == need.name && needed_file_size(file) == need.size) return true;
    }
  }
  return false;
}

}  // namespace

kelprun::u64 needed_file_size(const std::filesystem::path& path) {
  // With an error code the size query does not throw, so a missing file simply yields the
  // unreadable size.
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? kUnreadableFileSize : static_cast<kelprun::u64>(size);
}

std::optional<std::string> replay_incompatibility(const ReplayData& data, const ReplayCompatibilityFacts& facts) {
  if (data.sim != 1 && data.sim != 2) return "This replay does not match this build.";
  const kelprun::u32 rate_now = facts.sixty_hz_on ? 60 : 30;
  if (data.rate != rate_now) {
    return "This replay was recorded with the game at " + std::to_string(data.rate) + " Hz, and it runs at " +
           std::to_string(rate_now) + " Hz now.";
  }
  for (const NeededFile& need : data.needs) {
    if (!needs_met(data, need, facts)) {
      return "This replay needs " + need.name + " (" + std::to_string(need.size) +
             " bytes) beside the game: it is missing, or not the same file.";
    }
  }
  // An unset callback counts as having no pictures.
  if (data.alternate_art && (!facts.alternate_art_pictures || facts.alternate_art_pictures() == 0)) {
    return "This replay was recorded with the alternate art on, and its pictures (art/vsqk) are not here.";
  }
  return std::nullopt;
}

}  // namespace talvok
