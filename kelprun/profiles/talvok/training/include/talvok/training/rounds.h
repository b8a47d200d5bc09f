#pragma once
#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The rounds tracker, after every guest call (no address filter): counts each side's won rounds
// on the host and holds the game's own count at 1 until the host count reaches the match's
// target, so that a match lasts the chosen number of rounds. Returns at once while there is
// no target (no setting, no override above 0 and none latched).
void rounds_after_call(kelprun::GuestMemory& memory);

}  // namespace talvok
