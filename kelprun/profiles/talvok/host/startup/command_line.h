#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace talvok {

// True when the argument is at least 5 bytes and ends in ".iso" or ".ISO" exactly.
bool is_iso_argument(const std::string& argument);

// The parent folder of the program path exactly as passed in argument 0.
std::filesystem::path program_folder(const std::string& argument0);

// The host's own options taken out of the command line.
struct HostOptions {
  std::vector<std::string> args;  // what stays, the program name at index 0
  std::string iso_path;           // from --iso or a single .iso argument
  bool setup_forced = false;
};

// Takes out "--iso <image>" and "--setup-iso"; a lone trailing "--iso" stays as a positional
// argument. When exactly one positional argument remains and it is an .iso, it becomes the image.
HostOptions take_host_options(std::vector<std::string> args);

extern const char* const kUsageText;

}  // namespace talvok
