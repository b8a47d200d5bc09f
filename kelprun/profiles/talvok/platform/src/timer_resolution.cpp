#include "talvok/platform/timer_resolution.h"

#include <sys/prctl.h>

namespace talvok::platform {

namespace {

// This thread's slack in nanoseconds, or -1 when the system does not say.
long current_slack() { return prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0); }

}  // namespace

std::chrono::nanoseconds timer_resolution() { return std::chrono::nanoseconds(current_slack()); }

bool set_timer_resolution(std::chrono::nanoseconds resolution) {
  // A slack of 0 would give the thread the system's default back, whatever it is.
  if (resolution.count() <= 0) return false;
  const long slack = current_slack();
  if (slack >= 0 && slack <= resolution.count()) return true;
  return prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(resolution.count()), 0, 0, 0) == 0;
}

}  // namespace talvok::platform
