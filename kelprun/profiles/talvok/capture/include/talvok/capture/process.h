#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelprun/types.h"

#include <sys/types.h>

// Outside programs (the encoder, a second copy of the host) started from an argument vector
// without a shell, each in a process group of its own so that ending it ends its children too.
namespace talvok {

struct ChildProcess {
  pid_t pid = -1;  // -1: none; the child is also the leader of its process group
};

// In order; an empty value removes the variable from the child's environment.
using EnvironmentOverrides = std::vector<std::pair<std::string, std::string>>;

// The child's environment: `base` ("NAME=value" entries) in order without the entries whose
// name equals an override's in any letter case, then each override with a value.
std::vector<std::string> child_environment(const std::vector<std::string>& base, const EnvironmentOverrides& overrides);

// A new group for a child that is ended as a whole; the caller's for the helpers of a process
// that is itself ended that way (the export child's encoder).
enum class ProcessGroup { own, callers };

// Starts arguments[0] (looked up on PATH when it has no slash) with the arguments, this
// process's environment with the overrides, and standard output and error shared. With `input`
// the child's standard input is a pipe whose write end is handed out there (the caller closes
// it). False when nothing was started.
bool run_process(const std::vector<std::string>& arguments, const EnvironmentOverrides& overrides, ChildProcess& child,
                 int* input, ProcessGroup group = ProcessGroup::own);

// Whether the child has ended, waiting up to `timeout_ms` (negative: without a limit). When it
// has, `exit_code` holds its code (128 + the signal for a child a signal ended) and it is reaped.
bool wait_process(ChildProcess& child, int timeout_ms, int& exit_code);

// Kills the child's whole process group and reaps the child, waiting at most `timeout_ms`;
// true with its exit code when it was reaped.
bool kill_process_group(ChildProcess& child, int timeout_ms, int& exit_code);

// Writes the bytes whole to a pipe or file; false when a write fails (a reader that has gone).
bool write_all(int fd, const std::vector<kelprun::u8>& bytes);

// The text between two double quotes, with no escaping inside: for people reading a command.
std::string quote_argument(std::string_view text);
// The arguments quoted and joined by blanks.
std::string quoted_command(const std::vector<std::string>& arguments);

}  // namespace talvok
