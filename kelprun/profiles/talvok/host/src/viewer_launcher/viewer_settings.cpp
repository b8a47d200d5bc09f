/*
 * Builds the settings file the viewer runs with, forcing the intro off and windowed mode on while
 * passing other lines through. An existing viewer file is the source, so its other settings last
 * from run to run; the general settings file is used when there is none.
 */
#include <fstream>

#include "talvok/host/viewer_launcher.h"
#include "talvok/viewer/command_line_scene.h"

namespace talvok {

std::string viewer_settings_text(std::string_view source) {
  std::string out;
  bool skip_intro = false, fullscreen = false;
  for (std::size_t start = 0; start < source.size();) {
    // The last line may lack a newline: find then gives npos, and min cuts it to the text's end.
    const std::size_t end = std::min(source.find('\n', start), source.size());
    std::string_view line = source.substr(start, end - start);
    start = end + 1;
    // Drops the carriage return, so "fullscreen=1\r\n" comes out as "fullscreen=0\n".
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with("skip_intro=")) {
      line = "skip_intro=1";
      skip_intro = true;
    } else if (line.starts_with("fullscreen=")) {
      line = "fullscreen=0";
      fullscreen = true;
    }
    out.append(line).push_back('\n');
  }
  // Keys that were not met are added, so an empty source still gives both lines.
  if (!skip_intro) out += "skip_intro=1\n";
  if (!fullscreen) out += "fullscreen=0\n";
  return out;
}

void make_viewer_settings(const std::filesystem::path& launcher_folder) {
  const std::filesystem::path path = launcher_folder / "viewer-settings.cfg";
  std::error_code error;
  const std::filesystem::path source = std::filesystem::exists(path, error) ? path : launcher_folder / "talvok-settings.cfg";
  // The whole source is read before the stream below truncates path, as both can be the same file.
  const std::string text = viewer_settings_text(read_text_file(source));
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace talvok
