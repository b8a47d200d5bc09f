/*
 * Copies the live state to or from a numbered slot; a slot past the end changes nothing and
 * returns false.
 */
#include "determinism_state.h"
#include "talvok/determinism/determinism.h"

namespace talvok {

bool determinism_snapshot_state(u32 slot, bool save) {
  DeterminismState& s = determinism_state();
  if (slot >= s.slots.size()) return false;
  if (save) {
    s.slots[slot] = s.live;
  } else {
    s.live = s.slots[slot];
  }
  return true;
}

}  // namespace talvok
