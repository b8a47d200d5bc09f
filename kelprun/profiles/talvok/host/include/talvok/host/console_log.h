#pragma once
#include <filesystem>

namespace talvok {

// The console belongs to this process alone when it was started without a terminal: none of
// its standard streams is one (a desktop launcher, not a shell). Decided here and nowhere else.
bool started_without_terminal(bool input_is_terminal, bool output_is_terminal, bool error_is_terminal);

// When the process was started without a terminal, empties TalvokNative.log beside the program
// and sends standard output and the error stream there (unbuffered). True when it did.
bool log_to_file_if_alone(const std::filesystem::path& program_folder);

}  // namespace talvok
