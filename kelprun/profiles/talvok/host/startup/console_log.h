#pragma once
#include <filesystem>

namespace talvok {

// True when none of the three standard streams is a terminal: the program was started
// from a desktop launcher or a file manager, not from a shell's terminal that a user reads.
bool console_belongs_to_process_alone(int in_fd, int out_fd, int err_fd);

// When the console belongs to this process alone, empties TalvokNative.log beside the program
// and sends standard output and error to it. True when the output moved.
bool log_to_file_if_alone(const std::filesystem::path& program_folder);

}  // namespace talvok
