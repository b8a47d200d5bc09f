/*
 * Sends standard output and error to one log file when none of the standard streams is a terminal.
 */
#include "console_log.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace talvok {

bool console_belongs_to_process_alone(int in_fd, int out_fd, int err_fd) {
  return !isatty(in_fd) && !isatty(out_fd) && !isatty(err_fd);
}

bool log_to_file_if_alone(const std::filesystem::path& program_folder) {
  if (!console_belongs_to_process_alone(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO)) return false;
  const std::filesystem::path log = program_folder / "TalvokNative.log";
  { std::ofstream truncate(log, std::ios::trunc); }
  std::fflush(stdout);
  std::fflush(stderr);
  if (std::freopen(log.c_str(), "a", stdout) == nullptr) return false;
  // Without buffering, stdout text reaches the file at once and keeps its order with stderr, which
  // shares the descriptor from here on.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (dup2(fileno(stdout), STDERR_FILENO) < 0) return false;
  return true;
}

}  // namespace talvok
