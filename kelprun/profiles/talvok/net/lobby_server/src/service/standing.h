#pragma once
#include "talvok/lobby_server/lobby_store.h"

namespace talvok {

struct StandingChange {
  PlayerStanding winner;
  PlayerStanding loser;
};

// A counted ranked result: ratings by Elo with K 32, SP +30 for the winner and -20 for the
// loser (never below 0), and a win and a loss.
StandingChange standing_after_match(const PlayerStanding& winner, const PlayerStanding& loser);

}  // namespace talvok
