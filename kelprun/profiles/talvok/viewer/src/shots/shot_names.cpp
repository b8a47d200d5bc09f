#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "kelprun/env.h"
#include "talvok/viewer/viewer_shots.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace fs = std::filesystem;

namespace {

std::string stamp(const char* format, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// A name whose existence cannot be told counts as taken, so nothing is written over.
bool taken(const fs::path& path) {
  std::error_code error;
  const bool there = fs::exists(path, error);
  return there || error;
}

// The first free name: stem + tail, then stem + "_2" + tail and on; a name counts as taken
// while the file stem + probe_tail exists.
fs::path free_name(const fs::path& folder, const std::string& stem, const std::string& probe_tail,
                   const std::string& tail) {
  fs::path candidate = folder / (stem + tail);
  fs::path probe = folder / (stem + probe_tail);
  for (int n = 2; taken(probe); ++n) {
    const std::string numbered = stem + "_" + std::to_string(n);
    candidate = folder / (numbered + tail);
    probe = folder / (numbered + probe_tail);
  }
  return candidate;
}

// The user's desktop folder as the XDG user directories name it ("$HOME/..." or an absolute
// path in XDG_DESKTOP_DIR of user-dirs.dirs); empty when they name none.
fs::path xdg_desktop_folder(const std::string& home) {
  const std::optional<std::string> config = kelprun::env_string("XDG_CONFIG_HOME");
  const fs::path dirs = (config && !config->empty() ? fs::path(*config) : fs::path(home) / ".config") / "user-dirs.dirs";
  std::ifstream in(dirs);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DESKTOP_DIR=\"";
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (const std::size_t quote = value.find('"'); quote != std::string::npos) value.resize(quote);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    if (!value.empty() && value[0] == '/') return fs::path(value);
  }
  return {};
}

}  // namespace

fs::path viewer_shot_folder() {
  if (auto value = kelprun::env_string("TALVOK_VIEWER_SHOT_DIR"); value && !value->empty()) return fs::path(*value);
  if (auto home = kelprun::env_string("HOME"); home && !home->empty()) {
    if (fs::path desktop = xdg_desktop_folder(*home); !desktop.empty()) return desktop;
    return fs::path(*home) / "Desktop";
  }
  return viewer_state().program_folder;
}

fs::path shot_video_path_at(const fs::path& folder, std::time_t when) {
  return free_name(folder, stamp("shot_%Y%m%d_%H%M%S", when), ".mp4", ".mp4");
}

fs::path beauty_shot_prefix_at(const fs::path& folder, std::time_t when) {
  return free_name(folder, stamp("viewer_%Y%m%d_%H%M%S", when), "_beauty.png", "");
}

fs::path shot_video_path() { return shot_video_path_at(viewer_shot_folder(), std::time(nullptr)); }
fs::path beauty_shot_prefix() { return beauty_shot_prefix_at(viewer_shot_folder(), std::time(nullptr)); }

}  // namespace talvok
