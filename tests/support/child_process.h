#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace test_support {

struct ChildResult {
  int exit_code = -1;  // -1 when the child did not exit normally
  bool timed_out = false;  // killed for running past its time
  std::string out;
  std::string err;
};

// Variables set in the child; of two entries of one name the later one holds.
using ChildEnvironment = std::vector<std::pair<std::string, std::string>>;

// A program (no shell) started with its arguments, the current environment plus `set_env`,
// minus `unset_env`, in `working_dir` when given, stdin from /dev/null. DISPLAY and
// WAYLAND_DISPLAY reach it only through `set_env`: a child that is not testing a window must
// not open one (an error box would wait for a click). Both output streams are kept.
class RunningChild {
 public:
  RunningChild(const std::vector<std::string>& argv, const ChildEnvironment& set_env = {},
               const std::vector<std::string>& unset_env = {}, const std::string& working_dir = "");
  ~RunningChild();
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;

  bool running();
  // What the child has written to its standard output so far.
  std::string output_so_far() const;
  // Sends the signal to the child (a server told to stop).
  void send_signal(int signal_number);
  // Waits until the child ends; past `timeout` it is killed.
  ChildResult wait(std::chrono::milliseconds timeout);

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

// Runs a child to its end (see RunningChild), killed past `timeout`.
ChildResult run_child(const std::vector<std::string>& argv, const ChildEnvironment& set_env = {},
                      const std::vector<std::string>& unset_env = {}, const std::string& working_dir = "",
                      std::chrono::milliseconds timeout = std::chrono::minutes(5));

}  // namespace test_support
