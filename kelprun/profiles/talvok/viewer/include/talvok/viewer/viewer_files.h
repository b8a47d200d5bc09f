#pragma once

// The presets file and the camera-marks file: read once at start, rewritten whole at every save.
namespace talvok {

void read_viewer_presets();
void write_viewer_presets();
void read_camera_marks();
void write_camera_marks();

}  // namespace talvok
