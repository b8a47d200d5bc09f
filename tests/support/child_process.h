#pragma once
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct ChildResult {
  int exit_code = -1;  // -1 when the child did not exit normally
  std::string out;
  std::string err;
};

// Runs a program (no shell) with its arguments, the current environment plus `set_env`, minus
// `unset_env`, in `working_dir` when given, stdin from /dev/null; collects both output streams.
ChildResult run_child(const std::vector<std::string>& argv,
                      const std::vector<std::pair<std::string, std::string>>& set_env = {},
                      const std::vector<std::string>& unset_env = {},
                      const std::string& working_dir = "");

}  // namespace test_support
