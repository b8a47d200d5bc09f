#pragma once
#include <array>

#include "kelprun/types.h"

namespace talvok {

// Rounds counted by the host beside the game's own counters, per side, and the settings'
// rounds to win they are counted to (the override is a live switch). The rollback slots save
// and restore what the tracker counts with the GPU's.
struct RoundsTracker {
  kelprun::i32 match_rounds_to_win = 0;  // latched for the current match
  std::array<kelprun::i32, 2> rounds_won{};
  std::array<kelprun::i32, 2> game_round_counts{};  // the game's own counters as last read
  std::array<kelprun::u32, 2> fighter_records{};    // the fighter record last seen
  kelprun::i32 rounds_to_win = 0;                   // the settings' rounds to win
};

// The process-wide record (emulation thread only) and its reset.
RoundsTracker& rounds_tracker();
void reset_rounds_tracker();

}  // namespace talvok
