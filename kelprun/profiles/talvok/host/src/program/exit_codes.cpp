#include "talvok/host/exit_codes.h"

namespace talvok {

bool is_normal_stop(const std::string& reason) {
  static const char* const kNormalStops[] = {
      "All PSP threads have ended",
      "Dispatch limit reached at ",
      "The window was closed",
      "determinism check: ",  // the check's own stop; any other stop of a check keeps its code
  };
  for (const char* normal : kNormalStops) {
    if (reason.starts_with(normal)) return true;
  }
  return false;
}

}  // namespace talvok
