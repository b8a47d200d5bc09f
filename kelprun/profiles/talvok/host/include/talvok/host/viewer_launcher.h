#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The Talvok Model Viewer: it prepares the viewer's settings file, starts TalvokNative beside
// it in viewer mode with its output on viewer.log, waits, and starts it again while the host
// asks for another character through viewer-next.txt.
namespace talvok {

struct ViewerLaunch {
  std::vector<std::string> host_arguments;  // the executable and the disc image
  std::string character;
};

// The arguments after the program's path: "--character" with a value (each UTF-16 unit cut to
// its low 7 bits), exactly two positionals as the host's executable and disc image; any other
// count of positionals keeps the defaults.
ViewerLaunch read_launcher_arguments(const std::vector<std::string>& arguments);

// The settings text with skip_intro=1 and fullscreen=0 forced (line feeds only).
std::string viewer_settings_text(std::string_view source);
// Rewrites viewer-settings.cfg in the folder from itself, or from talvok-settings.cfg there.
void make_viewer_settings(const std::filesystem::path& launcher_folder);

// Starts the program from the argument vector (no shell) in `folder`, standard output and
// error on `log` when it is open (-1: the launcher's own), standard input on /dev/null, and
// waits until it ends; false when it could not be started.
bool run_host(const std::filesystem::path& program, const std::vector<std::string>& arguments,
              const std::filesystem::path& folder, int log);

// The whole launcher; the exit code (0 when the host ended and no character was asked for,
// 1 after either error message).
int launcher_main(const std::vector<std::string>& arguments);

}  // namespace talvok
