// Which fighters the tracking camera follows: the network play test and the local player.
#pragma once

#include "shared/fighter_object.h"

namespace cam_pick {

// Game mode 7 with a session of several consoles.
bool network_play();
// The local player's index in network play (0-3), else 0.
int local_player();
bool four_players();
FighterObject* object_at(uint32_t address);
// The fighter, or the fighter of the slot after it when it sits out the fight (+528 0x80000).
FighterObject* in_fight(int32_t slot, int32_t reserve_slot);

}  // namespace cam_pick
