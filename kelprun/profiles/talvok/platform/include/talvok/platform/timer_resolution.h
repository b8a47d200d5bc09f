#pragma once
#include <chrono>

// The resolution of the system timer for this thread's sleeps and timed waits: how late the
// system may end them, to gather wake-ups (its timer slack). Threads started afterwards take
// the same.
namespace talvok::platform {

// Negative when the system does not say.
std::chrono::nanoseconds timer_resolution();
// Makes the resolution at most `resolution` (a finer one is kept); false, and nothing
// changed, when the system refuses it or the resolution is not positive.
bool set_timer_resolution(std::chrono::nanoseconds resolution);

}  // namespace talvok::platform
