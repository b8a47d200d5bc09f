#include "talvok/host/exit_codes.h"

namespace talvok {

bool is_normal_stop(const std::string& reason) {
  static const char* const kNormalStops[] = {
      "All PSP threads have ended",
      "Dispatch limit reached at ",
      "The window was closed",
  };
  for (const char* normal : kNormalStops) {
    if (reason.starts_with(normal)) return true;
  }
  return false;
}

}  // namespace talvok
