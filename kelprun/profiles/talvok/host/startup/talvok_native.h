#pragma once
#include <string>
#include <vector>

namespace talvok {

// The whole program: start-up, the run and the shutdown report. Returns the exit code.
int run_talvok_native(std::vector<std::string> args);

}  // namespace talvok
