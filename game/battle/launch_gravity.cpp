/*
 * Makes the stored descent gravity the current one and clears its pending bit with it.
 */
#include "battle/launch_gravity.h"

#include "shared/fighter_object.h"

extern "C" {

void ChrSwitchGravity(FighterObject* fighter) {
  if (fighter == nullptr) return;
  fighter->speed_y_change = fighter->descent_gravity;
  fighter->status[kFighterStatus560] &= ~0x4u;
}

}  // extern "C"
