/*
 * Sends stdout and stderr to a log beside the program when none of the three standard streams is a
 * terminal.
 */
#include "talvok/host/console_log.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace talvok {

bool started_without_terminal(bool input_is_terminal, bool output_is_terminal, bool error_is_terminal) {
  return !input_is_terminal && !output_is_terminal && !error_is_terminal;
}

bool log_to_file_if_alone(const std::filesystem::path& program_folder) {
  if (!started_without_terminal(isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1, isatty(STDERR_FILENO) == 1)) {
    return false;
  }
  const std::filesystem::path log = program_folder / "TalvokNative.log";
  // Empties the old log and tests that it can be written before stdout is touched, because a
  // failed freopen has already closed the stream.
  if (!std::ofstream(log, std::ios::trunc)) return false;
  std::fflush(stdout);
  std::fflush(stderr);
  // std::cout and std::cerr write through the C streams, so they follow stdout here.
  if (std::freopen(log.c_str(), "a", stdout) == nullptr) return false;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // Sharing one descriptor keeps both outputs in one file.
  return dup2(fileno(stdout), STDERR_FILENO) >= 0;
}

}  // namespace talvok
