/*
 * Holds one tracker for the whole process, which a reset returns to defaults.
 */
#include "talvok/game_state/rounds_tracker.h"

namespace talvok {

RoundsTracker& rounds_tracker() {
  static RoundsTracker tracker;
  return tracker;
}

void reset_rounds_tracker() { rounds_tracker() = RoundsTracker{}; }

}  // namespace talvok
