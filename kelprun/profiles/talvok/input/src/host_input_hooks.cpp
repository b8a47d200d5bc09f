/*
 * Supplies two millisecond clocks: a steady one that a hook can replace, and one taken from
 * virtual time.
 */
#include "talvok/input/host_input_hooks.h"

#include <chrono>

#include "talvok/kernel/virtual_time.h"

namespace talvok {

namespace host_input {

kelprun::u64 steady_ms() {
  if (host_input_hooks().steady_ms) return host_input_hooks().steady_ms();
  return static_cast<kelprun::u64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count());
}

// Scripts are timed by this clock, so they keep pace with virtual time.
kelprun::u64 script_ms() { return virtual_time() / 1000; }

}  // namespace host_input

}  // namespace talvok
