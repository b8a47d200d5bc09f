#pragma once
#include <ctime>
#include <filesystem>

// Recordings (F9), shots (Shift+Enter), camera-mark glides (Enter) and beauty pass shots (B).
namespace talvok {

void viewer_shot_step();
void begin_viewer_recording();
void stop_viewer_recording();
void start_shot();
void start_glide();
void end_glide();
void stop_glide_camera();
void set_viewer_hud_hidden(bool hidden);

std::filesystem::path viewer_shot_folder();
// "shot_%Y%m%d_%H%M%S.mp4" in the folder, "_2", "_3" ... while the name is taken.
std::filesystem::path shot_video_path();
// "viewer_%Y%m%d_%H%M%S" in the folder, "_2", "_3" ... while its _beauty.png is taken.
std::filesystem::path beauty_shot_prefix();
// The same names for a given local time (tests).
std::filesystem::path shot_video_path_at(const std::filesystem::path& folder, std::time_t when);
std::filesystem::path beauty_shot_prefix_at(const std::filesystem::path& folder, std::time_t when);

}  // namespace talvok
