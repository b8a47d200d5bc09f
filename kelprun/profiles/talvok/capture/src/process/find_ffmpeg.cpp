/*
 * Finds ffmpeg by trying the path named in a variable, then the folder beside the program, then
 * PATH. A named path that does not exist is passed over, and an empty result means none was found.
 */
#include "talvok/capture/find_ffmpeg.h"

#include <unistd.h>

#include <sstream>
#include <system_error>

#include "kelprun/env.h"
#include "talvok/mods/program_folder.h"

namespace talvok {
namespace fs = std::filesystem;

namespace {

bool present(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

std::string on_search_path(const char* name) {
  std::istringstream folders{std::string(kelprun::env_text("PATH"))};
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty entry, as in "/usr/bin::/bin", means the current folder.
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    // Folders can pass the X_OK test too, so they are ruled out.
    if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return candidate.string();
  }
  return {};
}

}  // namespace

std::string find_ffmpeg(const fs::path& program_folder) {
  const std::string_view named = kelprun::env_text("TALVOK_FFMPEG");
  if (!named.empty() && present(fs::path(named))) return std::string(named);
  const fs::path beside = program_folder / "ffmpeg" / "ffmpeg";
  if (present(beside)) return beside.string();
  return on_search_path("ffmpeg");
}

std::string find_ffmpeg() { return find_ffmpeg(program_folder()); }

}  // namespace talvok
