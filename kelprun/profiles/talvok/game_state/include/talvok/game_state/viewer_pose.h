#pragma once
#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The model viewer's four-actor mode: rows are object slots 0 to 3 instead of sides 0 and 1.
// The position reset's set-up stores it (and widens its own mask with it).
bool four_actor_mode();
void store_four_actor_mode(bool on);

struct ViewerPose {
  float x = 0, y = 0, z = 0;
  float degrees = 0;
};

// The pose of the viewer's actor in that row: a side (through its active slot), or in the
// four-actor mode a slot; false for a row out of range or a fighter whose position is refused.
bool viewer_actor_pose(const kelprun::GuestMemory& memory, int row, ViewerPose& out);

}  // namespace talvok
