#pragma once
#include <filesystem>

namespace talvok {

// The folder of the running program, beside which every mod folder lies; the current directory
// when the program's file cannot be named, and the empty path when that fails too (never
// throws).
std::filesystem::path program_folder();

}  // namespace talvok
