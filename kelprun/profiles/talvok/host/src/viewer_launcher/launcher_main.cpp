#include <iostream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "kelprun/env.h"
#include "talvok/host/viewer_launcher.h"
#include "talvok/platform/sdl_host_window.h"
#include "talvok/viewer/command_line_scene.h"

namespace talvok {

namespace fs = std::filesystem;

namespace {

// A message box where a display is there, standard error otherwise.
void show_launcher_error(const std::string& text) {
  if (!kelprun::env_text("DISPLAY").empty() || !kelprun::env_text("WAYLAND_DISPLAY").empty()) {
    if (platform::show_error_box_without_window("Talvok Model Viewer", text)) return;
  }
  std::cerr << "Talvok Model Viewer: " << text << std::endl;
}

fs::path launcher_folder() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path();
}

// Four levels above the launcher, as canonical as the existing part allows; the joined path
// itself when even that cannot be worked out.
fs::path working_folder(const fs::path& folder) {
  const fs::path joined = folder / ".." / ".." / ".." / "..";
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(joined, error);
  return error ? joined : canonical;
}

void set_host_environment(const fs::path& folder, const std::string& character) {
  kelprun::env_set("TALVOK_VIEWER", "1");
  kelprun::env_set("TALVOK_WINDOW", "1");
  kelprun::env_default("TALVOK_RENDER_SCALE", "2");  // a value the user set stays
  kelprun::env_set("TALVOK_SETTINGS_FILE", (folder / "viewer-settings.cfg").string());
  kelprun::env_set("TALVOK_VIEWER_NEXT", (folder / "viewer-next.txt").string());
  kelprun::env_set("TALVOK_VIEWER_CHARACTER", character);
}

// The character the host asked for last, empty when it asked for none.
std::string next_character(const fs::path& next) {
  std::error_code error;
  if (!fs::exists(next, error)) return {};
  std::string text = read_text_file(next);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

int launcher_main(const std::vector<std::string>& arguments) {
  const fs::path folder = launcher_folder();
  const fs::path host = folder / "TalvokNative";
  const fs::path work = working_folder(folder);
  ViewerLaunch launch = read_launcher_arguments(arguments);
  std::error_code error;
  if (!fs::exists(host, error)) {
    show_launcher_error("TalvokNative is not beside the viewer:\n" + host.string());
    return 1;
  }
  make_viewer_settings(folder);
  const fs::path next = folder / "viewer-next.txt";
  for (;;) {
    fs::remove(next, error);
    set_host_environment(folder, launch.character);
    const int log = ::open((folder / "viewer.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool ran = run_host(host, launch.host_arguments, work, log);
    if (log >= 0) ::close(log);
    if (!ran) {
      show_launcher_error("The engine (TalvokNative) could not be started.");
      return 1;
    }
    launch.character = next_character(next);
    if (launch.character.empty()) return 0;
  }
}

}  // namespace talvok
