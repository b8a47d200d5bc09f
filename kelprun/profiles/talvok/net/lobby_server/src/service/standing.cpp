/*
 * Works out both players' new standings from the old pair, leaving that pair as it was.
 */
#include "service/standing.h"

#include <algorithm>
#include <cmath>

namespace talvok {

namespace {

constexpr double K_FACTOR = 32.0;
constexpr int SP_FOR_A_WIN = 30;
constexpr int SP_FOR_A_LOSS = 20;

}  // namespace

StandingPair standing_after_match(const StandingPair& before) {
  const double expected_win = 1.0 / (1.0 + std::pow(10.0, (before.loser.elo - before.winner.elo) / 400.0));
  // Equal ratings give 16 points; a winner rated 400 below the loser gains 29. What one gains the
  // other loses.
  const int delta = static_cast<int>(std::lround(K_FACTOR * (1.0 - expected_win)));
  StandingPair change = before;
  change.winner.elo += delta;
  change.loser.elo -= delta;
  change.winner.sp += SP_FOR_A_WIN;
  change.loser.sp = std::max(0, change.loser.sp - SP_FOR_A_LOSS);
  ++change.winner.wins;
  ++change.loser.losses;
  return change;
}

}  // namespace talvok
