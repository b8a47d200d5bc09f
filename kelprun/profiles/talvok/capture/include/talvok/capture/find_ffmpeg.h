#pragma once
#include <filesystem>
#include <string>

namespace talvok {

// The ffmpeg program: TALVOK_FFMPEG when it names something that exists, else "ffmpeg/ffmpeg"
// in `program_folder`, else "ffmpeg" on PATH; empty when none is found.
std::string find_ffmpeg(const std::filesystem::path& program_folder);
// The same beside the running program.
std::string find_ffmpeg();

}  // namespace talvok
