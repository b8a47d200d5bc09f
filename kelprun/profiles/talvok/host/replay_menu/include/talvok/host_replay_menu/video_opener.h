#pragma once
#include <filesystem>

// Exported videos opened in the desktop's own player.
namespace talvok {

// Starts the desktop's opener on the video with an argument vector (no shell); a failed start
// shows the menu's message at once. The opener is reaped later by reap_video_openers.
void open_video(const std::filesystem::path& video);
// Reaps finished openers without waiting; one that exited with a failure shows the message.
void reap_video_openers();

}  // namespace talvok
