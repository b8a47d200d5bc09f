#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/capture/process.h"

// A saved replay made into a video by a second, windowless copy of this program (the export
// child). This side prepares the work folder, starts the child and follows it through the
// one-line progress file the child rewrites. Main thread only.
namespace talvok {

struct ExportProgress {
  bool running = false;
  bool cancelled = false;
  std::string error;
  std::filesystem::path video_path;
  std::string name;
  std::string status;
  double progress = 0;
};

// A tap of every mixed sound block: interleaved 16-bit stereo samples, `frames` frames.
using CaptureSoundTap = std::function<void(const kelprun::i16* samples, kelprun::u32 frames)>;

// What the export reads of the host above it when it starts a child (empty: software
// renderer, nearest texture filter, the 60 Hz mode off), and the host's sound tap.
struct ExportHostCalls {
  std::function<bool()> vulkan_renderer;
  std::function<int()> texture_filter;  // 0 nearest, 1 bilinear, 2 game
  std::function<bool()> sixty_hz_active;
  std::function<void(CaptureSoundTap tap)> set_sound_tap;  // an empty tap removes it
};
ExportHostCalls& export_host_calls();

// Once at start-up, with absolute paths; the disc image path may be empty.
void set_export_launch_paths(const std::string& program, const std::string& executable, const std::string& disc_image);
bool start_video_export(const std::filesystem::path& replay, std::string& error);
ExportProgress export_progress();
void cancel_video_export();
void remove_export_work_files();
// Back to the start record, keeping the launch paths (tests).
void reset_video_export();

// The child's settings file.
std::string export_settings_text(bool vulkan, int texture_filter);
// The child's environment overrides for a work folder.
EnvironmentOverrides export_overrides(const std::filesystem::path& work, const std::string& ffmpeg, bool sixty_hz);
// The child's arguments: the program, the executable, the disc image and the three options.
std::vector<std::string> export_child_arguments(const std::filesystem::path& replay, const std::filesystem::path& partial,
                                                const std::filesystem::path& progress);

// What one progress line shows: `progress` and `status` change as the line says.
void read_progress_line(std::string_view line, double seconds_running, double& progress, std::string& status);

// The export child's options out of the argument list (the program's name included); false
// when the export child mode is on and one of its three paths is missing.
bool take_export_arguments(int& count, const char** arguments);
struct ExportChildPaths {
  bool child_mode = false;
  std::filesystem::path replay;
  std::filesystem::path output;
  std::filesystem::path progress;
};
const ExportChildPaths& export_child_paths();
void reset_export_child_paths();

}  // namespace talvok
