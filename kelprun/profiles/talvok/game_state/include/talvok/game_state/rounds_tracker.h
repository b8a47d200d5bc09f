#pragma once
#include <array>

#include "kelprun/types.h"

namespace talvok {

// Rounds counted by the host beside the game's own counters, per side. The rounds to win and
// the offline set format are settings, the override a live switch: this record keeps only
// what the tracker itself counts. The rollback slots save and restore it with the GPU's.
struct RoundsTracker {
  kelprun::i32 match_rounds_to_win = 0;  // latched for the current match
  std::array<kelprun::i32, 2> rounds_won{};
  std::array<kelprun::i32, 2> game_round_counts{};  // the game's own counters as last read
  std::array<kelprun::u32, 2> fighter_records{};    // the fighter record last seen
};

// The process-wide record (emulation thread only) and its reset.
RoundsTracker& rounds_tracker();
void reset_rounds_tracker();

}  // namespace talvok
