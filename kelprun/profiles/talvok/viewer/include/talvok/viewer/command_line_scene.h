#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

// The scene that `--viewer` and its options ask for, and the reader of those options.
namespace talvok {

struct CommandLineScene {
  bool present = false;
  std::array<std::string, 4> codes;
  kelprun::i32 stage = 0;  // 0: none given
  std::array<std::string, 4> moves;
  std::array<kelprun::i32, 4> start_frames{};
  std::array<bool, 4> placed{};
  std::array<std::array<float, 4>, 4> places{};  // x, y, z, facing degrees
  std::array<bool, 4> yaw_given{};
  std::array<kelprun::u32, 4> colours{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  std::array<float, 4> yaws{};
  bool camera_given = false;
  std::array<float, 6> camera{};
  float fov = 0;
  bool hudless = false;
  std::filesystem::path shot_prefix;
  kelprun::i32 shot_width = 1920, shot_height = 1080;
  bool depth_range_scene = false;
  bool quit_after_shot = false;
  bool window = false;
  kelprun::i32 lead_frames = 12;
  kelprun::i32 intro_frames = -1;
};

CommandLineScene& command_line_scene();

// Takes the viewer's options out of the argument vector (the program's path first) and, when
// viewer mode was asked for, sets the start-up's environment and writes director-settings.cfg
// beside the program. False when an option was wrong (the message is on standard error).
bool parse_viewer_options(int& count, const char** arguments);

// The text split at commas into `min` to `max` numbers, each read whole (leading blanks
// allowed) and finite.
bool parse_number_list(std::string_view text, float* numbers, int min, int max);

// The whole file as bytes; empty when it cannot be opened.
std::string read_text_file(const std::filesystem::path& path);

// Appends a cue to the director's list, numbered by the running counter (incremented first).
void add_director_cue(int& counter, double time, const std::string& name, std::vector<std::string> args);

// The run's settings text: the source with the viewer's forced keys put in (line feeds only).
std::string director_settings_text(std::string_view source, int render_scale);

}  // namespace talvok
