#pragma once
#include <string>

namespace talvok {

// The process exit codes of TalvokNative.
enum ExitCode : int {
  kExitNormal = 0,       // the game ran and stopped normally, or the setup screen was closed
  kExitStartFailed = 1,  // the start failed: no window for the setup screen, or an error
  kExitUsage = 2,        // bad command line
  kExitGuestError = 3,   // the run stopped on a guest error
};

// Whether a stop reason of the runtime is a normal end of the run (every thread ended, the
// dispatch cap) rather than a guest error. Each way the game can end normally is listed here.
bool is_normal_stop(const std::string& reason);

}  // namespace talvok
