#pragma once
#include "talvok/lobby_server/player_store.h"

namespace talvok {

// A counted ranked result: ratings by Elo with K 32, SP +30 for the winner and -20 for the
// loser (never below 0), and a win and a loss.
StandingPair standing_after_match(const StandingPair& before);

}  // namespace talvok
