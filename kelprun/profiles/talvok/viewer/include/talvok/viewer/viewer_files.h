#pragma once

#include <string>
#include <string_view>

// The presets file and the camera-marks file: read once at start, rewritten whole at every save.
namespace talvok {

void read_viewer_presets();
// The readers on a file's text: the presets fill the slots the lines name, the marks lines
// set the marks and the glide length.
void read_viewer_presets_text(std::string_view text);
void read_camera_marks_text(std::string_view text);
void write_viewer_presets();
// What write_viewer_presets writes.
std::string viewer_presets_text();
void read_camera_marks();
void write_camera_marks();

}  // namespace talvok
